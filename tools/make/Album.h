#pragma once

#include "TrackReader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tb::make {

struct Track {
    std::filesystem::path file; // in the source
    TrackTags tags;             // with the title and number from the file's name when untagged
    int disc = 1;
};

// One album as found in the source: a folder of audio files, or a folder whose disc folders
// (CD1, Disc 2, ...) hold them.
struct Album {
    // The folder below its source, with the source's own name first ("Music/Artist/Album"):
    // what the disc remembers the album by from one run to the next.
    std::string key;
    std::filesystem::path folder;
    std::string title;
    std::string artist;
    std::string genre;
    int year = 0;
    int discs = 1;
    std::vector<Track> tracks;                      // in disc and track order
    std::string embeddedCover;                      // the first track's that has one
    std::optional<std::filesystem::path> coverFile; // cover.*, folder.* or front.* beside them
};

// A file or folder that could not be read, and why.
struct Unreadable {
    std::filesystem::path path;
    std::string why;
};

} // namespace tb::make
