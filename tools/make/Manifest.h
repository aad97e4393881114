#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tb::make {

// What tunebank-make wrote on a disc, kept in the disc's data folder, so that the next run
// knows its own files from the author's: each file with its SHA-256 (songs, which can be
// large, with their size and time of change instead), the albums' base names and the
// catalogue's lines as written. Paths are relative to the disc's top folder, with "/".
struct Manifest {
    struct File {
        std::string sha256; // of a file made here; empty for a song
        std::uint64_t size = 0;
        std::int64_t modified = 0; // a song's time of change, in nanoseconds
    };
    std::map<std::string, File> files;
    std::map<std::string, std::string> baseNames; // album key to base name
    std::vector<std::string> catalogueLines;

    // The manifest's file name, in the data folder.
    static constexpr const char* FileName = "TBMAKE.SUM";

    std::string text() const;
    // Nothing when the text is not a manifest.
    static std::optional<Manifest> parse(const std::string& text);
};

std::string sha256(const std::string& bytes);

} // namespace tb::make
