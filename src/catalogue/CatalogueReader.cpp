/*
 * Turns the catalogue's text lines into a caption, a column request and up to 24 album slots.
 * readCatalogue takes the first two lines by position and hands the later ones to parseSlotLine,
 * which cuts style flags, caption suffix and title off the line until the file name is left. A bad
 * column request or a surplus album line becomes a message in problems, and only the surplus line
 * ends the reading. No file is opened here: the caller supplies the lines and the playlist test.
 */
#include "CatalogueReader.h"

#include "DiscFiles.h"
#include "layout/TileGeometry.h"
#include "text/Numbers.h"
#include "text/Text.h"

namespace tb {
namespace {

// The first line-break code becomes a line break when it starts early enough to leave a short
// first caption line, else a blank.
std::string replaceLineBreakCode(const std::string& line) {
    // Positions count from 1 and 0 means not found. Only the searched copy is upper case, so the
    // line keeps its own letters.
    const long long p = text::find(text::upper(line), LineBreakCode);
    if (p == 0) {
        return line;
    }
    // The fields are not cut yet, so the limit counts the file name too: a code at position 22
    // still breaks the line, one at 23 becomes a blank.
    const char* replacement = p <= LineBreakLimit ? "\r\n" : " ";
    const auto codeLength = static_cast<long long>(LineBreakCode.size());
    return text::left(line, p - 1) + replacement + text::mid(line, p + codeLength);
}

} // namespace

SlotLine parseSlotLine(const std::string& raw) {
    std::string line = text::removeLeadingBlanks(raw);
    line = replaceLineBreakCode(line);
    SlotLine result;
    if (line.empty()) {
        result.kind = SlotLineKind::Empty;
        return result;
    }
    if (line[0] == ';') {
        result.kind = SlotLineKind::Comment;
        return result;
    }
    result.kind = SlotLineKind::Entry;
    AlbumSlot& slot = result.slot;
    // In "ROCK;Best|Vol. 2;B" the semicolons are at 5 and 17: the flags become B, the suffix Vol.
    // 2, the title Best, and ROCK names both files.
    const long long p1 = text::find(line, ";");
    const long long p2 = p1 > 0 ? text::find(line, ";", p1 + 1) : 0;
    if (p2 > 0) {
        slot.StyleFlags = text::upper(text::mid(line, p2 + 1));
        line = text::left(line, p2 - 1);
    }
    const long long bar = text::find(line, "|");
    if (bar > 0) {
        slot.CaptionSuffix = text::mid(line, bar + 1);
        line = text::left(line, bar - 1);
    }
    if (p1 > 0) {
        // p1 was found before the cuts; when the bar stood before it the title is already gone.
        slot.Title = text::mid(line, p1 + 1);
        line = text::left(line, p1 - 1);
    }
    slot.PictureFile = line + ".BMP";
    slot.PlaylistFile = line + ".M3U";
    // The file name stands in for an absent title, since an empty Title would mean a slot without
    // a tile.
    if (slot.Title.empty()) {
        slot.Title = line;
    }
    return result;
}

ColumnRequest parseColumnRequest(const std::string& line) {
    ColumnRequest result;
    if (line.empty()) {
        return result;
    }
    const auto number = text::leadingNumber(line);
    if (!number) {
        return result;
    }
    // Rounding comes before both tests: 0.4 becomes 0 and asks for the automatic choice without a
    // complaint.
    const long long rounded = roundHalfEven(*number);
    if (rounded == 0) {
        return result;
    }
    if (rounded < geometry::MinColumns || rounded > geometry::MaxColumns) {
        result.why = "column request \"" + line + "\" is not supported (0 for automatic, or " +
                     std::to_string(geometry::MinColumns) + " to " +
                     std::to_string(geometry::MaxColumns) + "); columns chosen automatically";
        return result;
    }
    result.columns = static_cast<std::int16_t>(rounded);
    return result;
}

Catalogue readCatalogue(const std::vector<std::string>& lines,
                        const std::function<bool(const std::string&)>& playlistExists) {
    Catalogue cat;
    const auto problem = [&](std::size_t index, const std::string& what) {
        cat.problems.push_back(std::string(CatalogueFileName) + " line " +
                               std::to_string(index + 1) + ": " + what);
    };
    if (lines.empty()) {
        return cat;
    }
    cat.caption = lines[0];
    if (lines.size() < 2) {
        return cat;
    }
    const ColumnRequest request = parseColumnRequest(lines[1]);
    cat.columnRequest = request.columns;
    if (request.why) {
        problem(1, *request.why);
    }
    for (std::size_t i = 2; i < lines.size(); ++i) {
        SlotLine parsed = parseSlotLine(lines[i]);
        if (parsed.kind == SlotLineKind::Comment) {
            continue;
        }
        // Tested before the slot is written, because the last index is 23. Comment lines were
        // skipped above and use up no slot.
        if (cat.slotLines == AlbumSlotCount) {
            problem(i, "more than " + std::to_string(AlbumSlotCount) +
                           " albums; this line and the album lines after it are ignored");
            break;
        }
        const auto n = static_cast<std::size_t>(cat.slotLines);
        if (parsed.kind == SlotLineKind::Entry) {
            cat.slots[n] = std::move(parsed.slot);
            if (!playlistExists(cat.slots[n].PlaylistFile)) {
                cat.slots[n].Title = PlaylistNotFound;
                cat.playlistMissing[n] = true;
            }
        }
        // An empty line counts too and leaves its slot blank, so later albums keep their slot
        // numbers.
        ++cat.slotLines;
    }
    return cat;
}

} // namespace tb
