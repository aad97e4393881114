#pragma once

#include "Album.h"

#include <map>
#include <string>
#include <vector>

namespace tb::make {

// Latin letters without their accents (é e, ü u, ß ss, Æ AE); other characters unchanged.
std::string withoutAccents(const std::string& utf8);

// What albums are sorted by: without accents and case, digits by value.
std::string sortKey(const std::string& utf8);

// One base name per album, in the albums' order: up to 8 characters of A-Z, 0-9 and "_", so
// that it survives ISO 9660 level 1, Joliet, FAT and file systems with and without case;
// unique, and none that a disc's own files or the system's device names take. An album keeps
// the name it had in the last run (remembered, by its key) while that name is still free.
std::vector<std::string> baseNames(const std::vector<Album>& albums,
                                   const std::map<std::string, std::string>& remembered);

// A song's file name on the disc: its place on its disc ("01", or "2-01" when the album has
// several discs), a blank, its title, and the source's extension in small letters; without
// the characters that FAT or Joliet refuse and at most Joliet's 64 characters long.
std::string songFileName(const Track& track, int place, int discs, const std::string& extension);

// Whether a name is one of those a FAT or Joliet file system keeps as written.
bool survivesFileSystems(const std::string& name);

} // namespace tb::make
