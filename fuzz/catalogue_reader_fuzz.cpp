// Catalogue bytes to slots, caption, column request and slot count.
#include "FuzzCheck.h"
#include "catalogue/CatalogueReader.h"
#include "text/Text.h"
#include "text/TextDecoder.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// The size test comes first because the subtraction would wrap for a string shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

// Checks the catalogue read as a whole, then gives every line on its own to the two line parsers,
// so they also meet lines in places where the catalogue would not use them that way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto lines = tb::splitLines(tb::decodeText(bytes));
    // Half of the playlists exist, chosen by the name, so both captions are reached.
    const auto exists = [](const std::string& playlist) { return playlist.size() % 2 == 0; };
    const tb::Catalogue cat = tb::readCatalogue(lines, exists);

    FUZZ_CHECK(cat.caption.has_value() == !lines.empty());
    FUZZ_CHECK(cat.slotLines >= 0 && cat.slotLines <= tb::AlbumSlotCount);
    // A request is 0 or from 2 to 16; a result of 1 is a failure.
    FUZZ_CHECK(cat.columnRequest == 0 || (cat.columnRequest >= 2 && cat.columnRequest <= 16));
    for (int n = 0; n < tb::AlbumSlotCount; ++n) {
        const tb::AlbumSlot& slot = cat.slots[static_cast<std::size_t>(n)];
        // Slots past the last slot line must still equal a default one, so nothing from the input
        // spills into them.
        if (n >= cat.slotLines) {
            FUZZ_CHECK(slot == tb::AlbumSlot{});
            continue;
        }
        if (slot.Title.empty()) {
            // An empty line, or an entry whose base name is empty ("|suffix").
            FUZZ_CHECK(slot == tb::AlbumSlot{} || slot.PlaylistFile == ".M3U");
            continue;
        }
        // Both names end in a four-character suffix, which makes the size() - 4 below valid. What
        // is left must be the same base name, as in "X.BMP" and "X.M3U".
        FUZZ_CHECK(endsWith(slot.PictureFile, ".BMP") && endsWith(slot.PlaylistFile, ".M3U"));
        FUZZ_CHECK(slot.PictureFile.substr(0, slot.PictureFile.size() - 4) ==
                   slot.PlaylistFile.substr(0, slot.PlaylistFile.size() - 4));
        FUZZ_CHECK(tb::text::upper(slot.StyleFlags) == slot.StyleFlags);
        // "A.M3U" has 5 characters, so it counts as missing and the title must be
        // PlaylistNotFound; "AB.M3U" has 6 and exists.
        FUZZ_CHECK(cat.playlistMissing[static_cast<std::size_t>(n)] != exists(slot.PlaylistFile));
        FUZZ_CHECK(!cat.playlistMissing[static_cast<std::size_t>(n)] ||
                   slot.Title == tb::PlaylistNotFound);
    }

    for (const std::string& line : lines) {
        const tb::SlotLine parsed = tb::parseSlotLine(line);
        if (parsed.kind == tb::SlotLineKind::Entry) {
            FUZZ_CHECK(!parsed.slot.PlaylistFile.empty());
        }
        const tb::ColumnRequest request = tb::parseColumnRequest(line);
        FUZZ_CHECK(request.columns == 0 || (request.columns >= 2 && request.columns <= 16));
        // A reason comes only with a request of 0 columns, never beside a usable number.
        FUZZ_CHECK(!request.why || request.columns == 0);
    }
    return 0;
}
