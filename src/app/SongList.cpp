// The song list beside a tile: show, sort, close; and a double click plays one song.
#include "SongList.h"

#include "frmMP3.h"
#include "layout/PopupPlacement.h"
#include "text/Text.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace tb {

std::string songDisplayText(const std::string& line) {
    // Most playlists are plain ASCII, where characters are bytes: one pass instead of four.
    if (std::all_of(line.begin(), line.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        const std::size_t backslash = line.find('\\');
        const std::size_t start = backslash == std::string::npos ? 0 : backslash + 1;
        const auto count = static_cast<long long>(line.size() - start) - 4;
        return count > 0 ? line.substr(start, static_cast<std::size_t>(count)) : std::string();
    }
    const long long p = text::find(line, "\\");
    const long long count = static_cast<long long>(text::length(line)) - p - 4;
    if (count <= 0) {
        return {};
    }
    return text::mid(line, p + 1, count);
}

void sortSongs(std::vector<std::string>& songs) {
    // UTF-8 byte order is character-code order, and equal lines are identical, so any correct
    // sort gives exactly what an exchange sort would. Lines of one playlist mostly share their
    // start (the album's folder), so they are compared from where they first differ, eight
    // bytes at a time, and in full only when those bytes tie.
    if (songs.size() < 2) {
        return;
    }
    const std::string_view first = songs.front();
    std::size_t shared = first.size();
    for (const std::string& song : songs) {
        const auto [a, b] =
            std::mismatch(first.begin(), first.begin() + shared, song.begin(), song.end());
        shared = static_cast<std::size_t>(a - first.begin());
    }
    struct Entry {
        std::uint64_t key;
        std::size_t index;
    };
    std::vector<Entry> entries(songs.size());
    for (std::size_t i = 0; i < songs.size(); ++i) {
        std::uint64_t key = 0;
        for (std::size_t k = 0; k < 8; ++k) {
            const std::size_t at = shared + k;
            // A line that ends sorts before every longer one; a NUL byte ties and is settled below.
            key =
                (key << 8) | (at < songs[i].size() ? static_cast<unsigned char>(songs[i][at]) : 0u);
        }
        entries[i] = {key, i};
    }
    std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
        if (a.key != b.key) {
            return a.key < b.key;
        }
        return std::string_view(songs[a.index]).substr(std::min(shared, songs[a.index].size())) <
               std::string_view(songs[b.index]).substr(std::min(shared, songs[b.index].size()));
    });
    std::vector<std::string> sorted;
    sorted.reserve(songs.size());
    for (const Entry& e : entries) {
        sorted.push_back(std::move(songs[e.index]));
    }
    songs = std::move(sorted);
}

double songListHeight(long long n) {
    return n > 10 ? 2010 : static_cast<double>(n) * 200 + 50;
}

void frmMP3::Label1_Click(int Index) {
    const auto i = static_cast<std::int16_t>(Index);
    const auto slot = static_cast<std::size_t>(Index);
    RTFBox1.setVisible(false);
    if (OpenTile != i && OpenTile >= 0) {
        Label1[OpenTile].setForeColor(colours::ButtonText);
    }
    auto file = fs_.readLines(BaseDir + AlbumSlots[slot].PlaylistFile, TextFileLimit);
    lstList.clear();

    const auto place = [&] {
        lstList.setLeft(placement::songListLeft(width(), TileCol[slot]));
        lstList.setTop(placement::songListTop(height(), TileRow[slot], lstList.height()));
    };

    if (!file) {
        // No playlist to show: say so beside the tile, and the cycle starts afresh.
        Songs.clear();
        SongCount = 0;
        showMissingPlaylist(AlbumSlots[slot].PlaylistFile);
        place();
        Label1[Index].setForeColor(colours::ButtonText);
        OpenTile = -1;
        SongListSorted = 0;
        return;
    }

    Songs = std::move(file->lines);
    SongCount = static_cast<int>(Songs.size());
    lstList.setHeight(songListHeight(SongCount));
    place();

    if (i == OpenTile && SongListSorted != 0) {
        lstList.setVisible(false);
        OpenTile = -1;
        SongListSorted = 0;
        Label1[Index].setForeColor(colours::ButtonText);
        return;
    }
    SongListSorted = (i == OpenTile) ? -1 : 0;
    if (SongListSorted == -1) {
        sortSongs(Songs);
    }

    std::vector<std::string> items;
    items.reserve(Songs.size() + 1);
    for (const std::string& song : Songs) {
        items.push_back(songDisplayText(song));
    }
    if (file->truncated) {
        items.push_back("(list stopped after " + std::to_string(SongCount) +
                        " lines: the playlist is larger than " +
                        std::to_string(TextFileLimit >> 20) + " MB)");
    }
    lstList.setItems(std::move(items));
    ListShows = ListContent::Songs;

    lstList.setVisible(true);
    Label1[Index].setForeColor(colours::Red);
    OpenTile = i;
}

void frmMP3::lstList_dblClick() {
    const int k = lstList.listIndex();
    // A notice or the line that says the list stopped is not a song.
    if (ListShows != ListContent::Songs || k < 0 || k >= SongCount) {
        return;
    }
    LaunchPlayer(Songs[static_cast<std::size_t>(k)]);
}

} // namespace tb
