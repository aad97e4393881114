#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tb::make {

// What one audio file says about itself. Texts are UTF-8 and empty when the file does not
// say; numbers are 0 then. (Every member has its initializer, so that a caller can name only
// those it sets.)
struct TrackTags {
    std::string album{};
    std::string albumArtist{};
    std::string artist{};
    std::string title{};
    std::string genre{};
    int year = 0;
    int disc = 0;
    int track = 0;
    int durationMs = 0;
    std::string cover{}; // the embedded front cover's bytes, as stored
};

struct TrackRead {
    std::optional<TrackTags> tags; // none when the file cannot be read as audio
    std::string why;               // then the reason, for a message
};

// Whether the name ends in an extension of a kind of audio file the tag reader knows.
bool isAudioFileName(const std::filesystem::path& file);

// Reads the tags, the duration and, when asked for, the embedded front cover of one audio file.
TrackRead readTrack(const std::filesystem::path& file, bool withCover = true);

} // namespace tb::make
