#pragma once

#include <string>
#include <vector>

namespace tb::make {

// The catalogue to write when one is on the disc already. Each catalogue is its lines: the
// title, the column request, a comment saying who wrote it, then one slot line per album.
// made is what the last run made, onDisc what the disc holds now, fresh what this run makes.
// What the author changed since the last run stays: the title, the column request, each
// album's line (known by its base name), and every line of their own, in their order. The
// other lines become this run's; an album gone from the source loses its line unless the
// author changed it, a line the author took out stays out, and a new album's line comes last.
// The comment line that says which tool made the catalogue, when; and whether a line is one.
std::string madeComment(const std::string& date);
bool isMadeComment(const std::string& line);

std::vector<std::string> mergedCatalogue(const std::vector<std::string>& made,
                                         const std::vector<std::string>& onDisc,
                                         const std::vector<std::string>& fresh);

} // namespace tb::make
