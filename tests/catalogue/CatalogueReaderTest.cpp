#include "catalogue/CatalogueReader.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace tb {
namespace {

// The set is captured by value, so the predicate stays valid after this call returns. With
// existing({}) any playlist asked for counts as missing.
std::function<bool(const std::string&)> existing(std::set<std::string> playlists) {
    return [playlists](const std::string& p) { return playlists.contains(p); };
}

TEST(CatalogueReaderTest, ExampleDisc) {
    const std::vector<std::string> lines = {
        "Music of the Year",
        "",
        "; one comment line",
        "ROCK;Rock Classics;B",
        "JAZZ;Jazz at Night|(2 CD);3i",
        "   CLASSIC",
        "",
        "POP;Pop Hits of the&NLNineties",
        "SOUNDTRACKS;Great Film Music&nlVolume 1",
        "MISSING;Lost Album",
    };
    std::vector<std::string> asked;
    const std::set<std::string> present = {"ROCK.M3U", "JAZZ.M3U", "CLASSIC.M3U", "POP.M3U",
                                           "SOUNDTRACKS.M3U"};
    const Catalogue cat = readCatalogue(lines, [&](const std::string& p) {
        asked.push_back(p);
        return present.contains(p);
    });

    EXPECT_EQ(cat.caption, "Music of the Year");
    EXPECT_EQ(cat.columnRequest, 0);
    // Of the ten lines, the caption, the column request and the comment take no slot, which leaves
    // 7. The empty line before POP is one of them and holds its place.
    EXPECT_EQ(cat.slotLines, 7);
    EXPECT_TRUE(cat.problems.empty());
    // In POP the code &NL starts at character 20 and becomes a line break; in SOUNDTRACKS it
    // starts at 29 and becomes a blank. The slot without a playlist loses its title to the notice
    // but keeps both file names, and it shows in playlistMissing, not in problems.
    const std::vector<AlbumSlot> expected = {
        {"Rock Classics", "", "B", "ROCK.BMP", "ROCK.M3U"},
        {"Jazz at Night", "(2 CD)", "3I", "JAZZ.BMP", "JAZZ.M3U"},
        {"CLASSIC", "", "", "CLASSIC.BMP", "CLASSIC.M3U"},
        {"", "", "", "", ""},
        {"Pop Hits of the\r\nNineties", "", "", "POP.BMP", "POP.M3U"},
        {"Great Film Music Volume 1", "", "", "SOUNDTRACKS.BMP", "SOUNDTRACKS.M3U"},
        {"Playlist not Found!", "", "", "MISSING.BMP", "MISSING.M3U"},
    };
    for (int i = 0; i < AlbumSlotCount; ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const auto n = static_cast<std::size_t>(i);
        EXPECT_EQ(cat.slots[n], i < 7 ? expected[n] : AlbumSlot{});
        EXPECT_EQ(cat.playlistMissing[n], i == 6);
    }
    // Every entry's playlist is tested, the empty slot's is not.
    EXPECT_EQ(asked, (std::vector<std::string>{"ROCK.M3U", "JAZZ.M3U", "CLASSIC.M3U", "POP.M3U",
                                               "SOUNDTRACKS.M3U", "MISSING.M3U"}));
}

TEST(CatalogueReaderTest, CaptionIsLineOneExactly) {
    // The caption is taken raw: blanks, separators and &NL, which mean something in slot lines,
    // stay in it.
    const Catalogue cat = readCatalogue({"  Music; of | the &NL Year  ", "3"}, existing({}));
    EXPECT_EQ(cat.caption, "  Music; of | the &NL Year  ");
    EXPECT_EQ(cat.columnRequest, 3);
    EXPECT_EQ(cat.slotLines, 0);
}

TEST(CatalogueReaderTest, EmptyLinesCountAlsoAtTheEnd) {
    const Catalogue cat =
        readCatalogue({"Cap", "", "   ", "A", "; note", "B", ""}, existing({"A.M3U", "B.M3U"}));
    // The blank line, A, B and the last empty line count; the comment between A and B leaves no
    // gap.
    EXPECT_EQ(cat.slotLines, 4);
    EXPECT_EQ(cat.slots[0], AlbumSlot{});
    EXPECT_EQ(cat.slots[1].Title, "A");
    EXPECT_EQ(cat.slots[2].Title, "B");
    EXPECT_EQ(cat.slots[3], AlbumSlot{});
}

TEST(CatalogueReaderTest, FileEndingBeforeLineTwo) {
    const Catalogue oneLine = readCatalogue({"Only a caption"}, existing({}));
    EXPECT_EQ(oneLine.caption, "Only a caption");
    EXPECT_EQ(oneLine.columnRequest, 0);
    EXPECT_EQ(oneLine.slotLines, 0);
    EXPECT_TRUE(oneLine.problems.empty());

    const Catalogue empty = readCatalogue({}, existing({}));
    EXPECT_FALSE(empty.caption.has_value());
    EXPECT_EQ(empty.slotLines, 0);
    EXPECT_TRUE(empty.problems.empty());
}

TEST(CatalogueReaderTest, MoreThan24SlotLinesKeepsTheFirst24AndNamesTheFirstIgnored) {
    std::vector<std::string> lines = {"Cap", ""};
    for (int i = 0; i < 24; ++i) {
        // Slots 4, 9, 14 and 19 stay empty. Slot 23 gets A23, since 23 % 5 is 3, and is checked
        // below as the last one kept.
        lines.push_back(i % 5 == 4 ? "" : "A" + std::to_string(i));
        lines.push_back("; comment " + std::to_string(i));
    }
    const auto harmless = readCatalogue(lines, existing({}));
    EXPECT_EQ(harmless.slotLines, 24);
    EXPECT_TRUE(harmless.problems.empty()) << harmless.problems.front();

    // The 2 lines at the top and 24 pairs of slot line and comment make 50 lines before this one.
    lines.push_back("EXTRA;Twenty-fifth"); // line 51 of the file
    lines.push_back("");
    lines.push_back("MORE");
    // Three slot lines are now too many, yet a single problem is expected, for the first of them.
    const auto cat = readCatalogue(lines, existing({}));
    EXPECT_EQ(cat.slotLines, 24);
    EXPECT_EQ(cat.slots[23].Title, "Playlist not Found!");
    EXPECT_EQ(cat.slots[23].PlaylistFile, "A23.M3U");
    ASSERT_EQ(cat.problems.size(), 1u);
    EXPECT_NE(cat.problems[0].find("line 51"), std::string::npos) << cat.problems[0];
}

TEST(CatalogueReaderTest, UnusableColumnRequestIsReportedWithItsLine) {
    const auto cat = readCatalogue({"Cap", "99999", "A"}, existing({"A.M3U"}));
    EXPECT_EQ(cat.columnRequest, 0);
    ASSERT_EQ(cat.problems.size(), 1u);
    EXPECT_NE(cat.problems[0].find("line 2"), std::string::npos) << cat.problems[0];
    EXPECT_NE(cat.problems[0].find("99999"), std::string::npos) << cat.problems[0];
}

} // namespace
} // namespace tb
