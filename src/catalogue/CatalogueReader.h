#pragma once

#include "AlbumSlot.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

enum class SlotLineKind { Comment, Empty, Entry };

struct SlotLine {
    SlotLineKind kind = SlotLineKind::Comment;
    AlbumSlot slot; // for an entry: every field but the missing-playlist title
};

// The first line-break code of a slot line, in any case, breaks the caption there when it
// starts within this many characters of the line's first letter; later, it shows as a blank.
inline constexpr std::string_view LineBreakCode = "&NL";
inline constexpr long long LineBreakLimit = 22;

// One line after line 2 of the catalogue, cut into its fields.
SlotLine parseSlotLine(const std::string& line);

struct ColumnRequest {
    std::int16_t columns = 0;       // 0 asks for the column rule
    std::optional<std::string> why; // set when the line asked for something unusable
};

// Line 2: the decimal number at its start, rounded half to even. A request the grid cannot
// lay out (other than 0, outside geometry::MinColumns to MaxColumns) falls back to the column
// rule.
ColumnRequest parseColumnRequest(const std::string& line);

struct Catalogue {
    std::optional<std::string> caption; // line 1, when the file has one
    std::int16_t columnRequest = 0;
    std::array<AlbumSlot, AlbumSlotCount> slots{};
    std::array<bool, AlbumSlotCount> playlistMissing{};
    std::int16_t slotLines = 0;        // N: entries and empty lines, at most 24
    std::vector<std::string> problems; // one line each, naming the catalogue's line number
};

inline constexpr const char* PlaylistNotFound = "Playlist not Found!";

// Reads the catalogue's lines into slots. playlistExists is asked for every entry's playlist.
Catalogue readCatalogue(const std::vector<std::string>& lines,
                        const std::function<bool(const std::string& playlistFile)>& playlistExists);

} // namespace tb
