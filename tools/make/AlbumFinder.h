#pragma once

#include "Album.h"

#include <filesystem>
#include <vector>

namespace tb::make {

class Progress;

struct FoundAlbums {
    std::vector<Album> albums; // in the order of the sources, then of their folders by name
    std::vector<Unreadable> unreadable;
    std::size_t files = 0; // audio files read
};

// Every folder below the sources that holds audio files is an album; a folder whose disc
// folders (CD1, Disc 2, ...) or whose folders of one album tag with different disc numbers
// hold the files is one album. Hidden files and folders are passed over, and links to
// folders are not followed.
FoundAlbums findAlbums(const std::vector<std::filesystem::path>& sources, Progress& progress);

// Less by name as a person reads it: letters without regard to case, digits by their value
// ("Track 2" before "Track 10").
bool naturalLess(const std::string& a, const std::string& b);

} // namespace tb::make
