// Playlist lines to the texts the list shows, and the sort of the second caption click.
#include "FuzzCheck.h"
#include "app/SongList.h"
#include "text/Text.h"
#include "text/TextDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The exchange sort the song list is defined by, kept here to hold the fast sort to it.
void exchangeSort(std::vector<std::string>& songs) {
    for (std::size_t i = 0; i + 1 < songs.size(); ++i) {
        for (std::size_t j = i + 1; j < songs.size(); ++j) {
            if (songs[j] < songs[i]) {
                std::swap(songs[i], songs[j]);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> songs = tb::splitLines(tb::decodeText(bytes));

    for (const std::string& line : songs) {
        const std::string shown = tb::songDisplayText(line);
        const auto length = static_cast<long long>(tb::text::length(line));
        const long long slash = tb::text::find(line, "\\");
        FUZZ_CHECK(static_cast<long long>(tb::text::length(shown)) ==
                   std::max(0LL, length - slash - 4));
        FUZZ_CHECK(line.find(shown) != std::string::npos);
        FUZZ_CHECK(tb::isValidUtf8(shown));
    }

    if (songs.size() <= 200) {
        std::vector<std::string> expected = songs;
        exchangeSort(expected);
        tb::sortSongs(songs);
        FUZZ_CHECK(songs == expected);
    }
    return 0;
}
