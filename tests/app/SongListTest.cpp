/*
 * Covers the song list from its helper functions up to the window. The first part tests display
 * text, sorting and list height on their own, checking the sort against a slow but simple
 * reference. The second part clicks captions on an example disc: the first click shows the
 * playlist in file order, the second sorts it, the third closes it, and another tile's caption
 * starts afresh. Each click reads the playlist again, then fills, sizes and places the list.
 * Double clicks map the selected row back to the full playlist line, which goes to the launcher.
 */
#include "app/SongList.h"

#include "DiscWindow.h"
#include "support/RowName.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tb {
namespace {

using testing::catalogueOf;
using testing::DiscWindow;
using testing::PrintTo;
using testing::TempDir;

// The colour of a caption whose list is not open; Red marks the one that OpenTile names.
constexpr Colour ButtonText{0x80000012};
constexpr Colour Red{0x000000FF};

struct DisplayCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* name;
    const char* line;
    const char* expected;
};

class DisplayTextTest : public ::testing::TestWithParam<DisplayCase> {};

// The text starts after the first backslash, or at the beginning if there is none, and loses its
// last four characters whatever they are. CD\Disc 2\07 Coda.mp3 gives Disc 2\07 Coda, while
// Song.flac loses flac and keeps its dot. With four characters or fewer nothing remains.
TEST_P(DisplayTextTest, AfterFirstBackslashLessFourCharacters) {
    EXPECT_EQ(songDisplayText(GetParam().line), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DisplayTextTest,
    ::testing::Values(DisplayCase{"FolderAndExtension", "ALBUM1\\01 Intro.mp3", "01 Intro"},
                      DisplayCase{"NoFolder", "Intro.mp3", "Intro"},
                      DisplayCase{"OnlyFirstBackslashCounts", "CD\\Disc 2\\07 Coda.mp3",
                                  "Disc 2\\07 Coda"},
                      DisplayCase{"ExactlyFourAfterBackslash", "ALBUM1\\abcd", ""},
                      DisplayCase{"FewerThanFourAfterBackslash", "ALBUM1\\ab", ""},
                      DisplayCase{"FewerThanFourInAll", "abc", ""}, DisplayCase{"Empty", "", ""},
                      DisplayCase{"LongerExtensionKeepsItsDot", "A\\Song.flac", "Song."},
                      DisplayCase{"CharactersNotBytes", "\u00c4LBUM\\\u00dcber \u00e9t\u00e9.mp3",
                                  "\u00dcber \u00e9t\u00e9"}),
    [](const auto& info) { return std::string(info.param.name); });

// The plain exchange sort by character code, the order the list must equal.
std::u32string codes(const std::string& s) {
    // Decodes UTF-8 into code points so that comparison goes by character. It relies on
    // well-formed input, because the lead byte alone decides how many bytes are read.
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four. The euro sign, E2 82 AC, starts as 2, becomes 0x82 with the second byte
        // and 0x20AC with the third.
        char32_t c = n == 1 ? b : b & (0x3F >> (n - 1));
        for (std::size_t k = 1; k < n; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out += c;
        i += n;
    }
    return out;
}

void exchangeSort(std::vector<std::string>& songs) {
    const auto n = songs.size();
    // Writing i + 1 < n rather than i < n - 1 matters for an empty list, where the unsigned n - 1
    // would wrap round. After each pass, position i holds the smallest of the lines from i on.
    for (std::size_t i = 0; i + 1 < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            if (codes(songs[i]) > codes(songs[j])) {
                std::swap(songs[i], songs[j]);
            }
        }
    }
}

struct SortCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> expected;
};

class SortTest : public ::testing::TestWithParam<SortCase> {};

// Sorts a copy, since the parameter is constant and sortSongs works in place.
TEST_P(SortTest, AscendingByCharacterCode) {
    std::vector<std::string> songs = GetParam().lines;
    sortSongs(songs);
    EXPECT_EQ(songs, GetParam().expected);
}

// Comparison is by code, with no number or language rules. Track10 precedes Track2 because 1 is
// less than 2 at the sixth character, and accented letters follow z because their codes are
// higher. The folder counts too, so A\z.mp3 comes before B\a.mp3.
INSTANTIATE_TEST_SUITE_P(
    Orders, SortTest,
    ::testing::Values(
        SortCase{"UpperBeforeLower", {"a", "B", "b", "A"}, {"A", "B", "a", "b"}},
        SortCase{
            "DigitsAsCharacters", {"Track2", "Track10", "Track1"}, {"Track1", "Track10", "Track2"}},
        SortCase{"PrefixFirst",
                 {"Intro.mp3x", "Intro.mp3", "Intro"},
                 {"Intro", "Intro.mp3", "Intro.mp3x"}},
        SortCase{"IdenticalLinesTogether", {"b", "a", "b", "a"}, {"a", "a", "b", "b"}},
        SortCase{"WholeLineWithFolder", {"B\\a.mp3", "A\\z.mp3"}, {"A\\z.mp3", "B\\a.mp3"}},
        SortCase{"AccentsAfterAscii",
                 {"\u00e9t\u00e9", "zoo", "\u20ac", "Zoo"},
                 {"Zoo", "zoo", "\u00e9t\u00e9", "\u20ac"}},
        SortCase{"SpaceAndPunctuation", {"a b", "a-b", "a_b", "ab"}, {"a b", "a-b", "a_b", "ab"}},
        SortCase{"NoLines", {}, {}}, SortCase{"OneLine", {"x"}, {"x"}}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> randomLines(std::size_t n, unsigned seed) {
    // Few distinct characters, so that duplicates, prefixes and case pairs are common.
    const std::vector<std::string> pieces = {"a", "A",  "b", "B", "\\", " ",
                                             "1", "10", "é", "É", "€",  ".mp3"};
    // A fixed seed gives the same lines on each run. The generator's output is set by the C++
    // standard, and taking remainders avoids the library's distributions, whose results may differ
    // between implementations.
    std::mt19937 random(seed);
    std::vector<std::string> lines(n);
    for (std::string& line : lines) {
        // Zero to five pieces, so some lines are empty.
        const auto length = random() % 6;
        for (unsigned k = 0; k < length; ++k) {
            line += pieces[random() % pieces.size()];
        }
    }
    return lines;
}

TEST(SortTest, EqualsTheExchangeSort) {
    // The reference makes about 1.1 million comparisons for 1500 lines and decodes both strings
    // each time, so the size is kept modest. Lines that compare equal are identical, so their
    // order among themselves cannot cause a mismatch.
    std::vector<std::string> ours = randomLines(1500, 7);
    std::vector<std::string> reference = ours;
    sortSongs(ours);
    exchangeSort(reference);
    EXPECT_EQ(ours, reference);
}

TEST(SongListHeightTest, TwoHundredALinePlusFiftyUpToTenLines) {
    struct Case {
        long long lines;
        double height;
    };
    // Ten lines give 10 * 200 + 50 = 2050. From eleven on the height is fixed at 2010, so the list
    // becomes slightly shorter there, and the count no longer matters.
    for (const Case& c : {Case{0, 50}, Case{1, 250}, Case{2, 450}, Case{10, 2050}, Case{11, 2010},
                          Case{351, 2010}, Case{100000, 2010}}) {
        EXPECT_EQ(songListHeight(c.lines), c.height) << c.lines << " lines";
    }
}

// The example disc's window, with playlists of the test's choice.
class SongListTest : public ::testing::Test {
protected:
    SongListTest() { testing::writeExampleDisc(disc); }

    frmMP3& load() { return dw.load(); }
    std::vector<std::string> shown() const { return dw.w.lstList.items(); }

    TempDir disc;
    // Built from disc and so declared after it. The fixture's constructor then writes the example
    // files, before any test calls load.
    DiscWindow dw{disc};
    frmMP3& w = dw.w;
};

// Caption clicks from each state of the cycle, as the transition table has them.
struct TransitionCase {
    const char* name;
    std::vector<int> clicks; // caption clicks; -1 stands for a press of "?"
    int openTile;
    int sorted;
    bool listShown;
    std::vector<std::string> items;
};

// Joins the window fixture with a test parameter; TestWithParam would bring in a second Test base
// class.
class CaptionCycleTest : public SongListTest,
                         public ::testing::WithParamInterface<TransitionCase> {};

TEST_P(CaptionCycleTest, Transition) {
    // File order b, B, a differs from the sorted order B, a, b, so the items alone reveal which
    // state the list is in. The two playlists also differ in their line endings.
    disc.write("ROCK.M3U", "ROCK\\b.mp3\r\nROCK\\B.mp3\r\nROCK\\a.mp3\r\n");
    disc.write("JAZZ.M3U", "JAZZ\\Take 5.mp3\nJAZZ\\Blue.mp3\n");
    disc.write("HELP.RTF", "{\\rtf1 Help}");
    load();
    const TransitionCase& c = GetParam();
    for (int click : c.clicks) {
        if (click < 0) {
            w.Help.click();
        } else {
            w.Label1[click].click();
        }
    }
    EXPECT_EQ(w.OpenTile, c.openTile);
    EXPECT_EQ(w.SongListSorted, c.sorted);
    EXPECT_EQ(w.lstList.visible(), c.listShown);
    // The closed states expect no items: closing clears the list and does not merely hide it.
    EXPECT_EQ(shown(), c.items);
    for (int i = 0; i < 24; ++i) {
        // Checks all the captions, so a red one left behind by an earlier tile would show up.
        EXPECT_EQ(w.Label1[i].foreColor(), i == c.openTile ? Red : ButtonText) << "caption " << i;
    }
    // Each case ends with a caption click, which hides the help page even where "?" was pressed
    // before it.
    EXPECT_FALSE(w.RTFBox1.visible());
}

// A caption click acts on OpenTile and SongListSorted, not on whether the list can be seen. After
// "?" the list therefore comes back sorted if it was in file order, and closes without reappearing
// if it was already sorted.
INSTANTIATE_TEST_SUITE_P(
    Cycle, CaptionCycleTest,
    ::testing::Values(
        TransitionCase{"ClosedToShown", {0}, 0, 0, true, {"b", "B", "a"}},
        TransitionCase{"ShownToSorted", {0, 0}, 0, -1, true, {"B", "a", "b"}},
        TransitionCase{"SortedToClosed", {0, 0, 0}, -1, 0, false, {}},
        TransitionCase{"ClosedAgainToShown", {0, 0, 0, 0}, 0, 0, true, {"b", "B", "a"}},
        TransitionCase{"ShownToOtherTile", {0, 1}, 1, 0, true, {"Take 5", "Blue"}},
        TransitionCase{"SortedToOtherTileUnsorted", {0, 0, 1}, 1, 0, true, {"Take 5", "Blue"}},
        TransitionCase{"OtherTileThenBack", {0, 1, 0}, 0, 0, true, {"b", "B", "a"}},
        // "?" hides the list but keeps the cycle's state.
        TransitionCase{"HiddenWhileShownReappearsSorted", {0, -1, 0}, 0, -1, true, {"B", "a", "b"}},
        TransitionCase{"HiddenWhileSortedEndsClosed", {0, 0, -1, 0}, -1, 0, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SongListTest, CaptionClickHidesTheBoxAndReadsThePlaylistAgain) {
    disc.write("ROCK.RTF", "{\\rtf1 Notes}");
    load();
    w.Image1[0].mouseDown(buttons::Right);
    ASSERT_TRUE(w.RTFBox1.visible());
    w.Label1[0].click();
    EXPECT_FALSE(w.RTFBox1.visible());
    EXPECT_EQ(shown(), (std::vector<std::string>{"01 Intro", "02 Second"}));
    // Changing the file between two clicks shows that the second one sorts fresh content, not the
    // songs kept from the first.
    disc.write("ROCK.M3U", "ROCK\\03 Third.mp3\n");
    w.Label1[0].click(); // the file is read again on every click
    EXPECT_EQ(shown(), std::vector<std::string>{"03 Third"});
}

TEST_F(SongListTest, ListHeightByLineCount) {
    struct Case {
        int lines;
        double height;
    };
    for (const Case& c :
         {Case{0, 50}, Case{1, 250}, Case{10, 2050}, Case{11, 2010}, Case{400, 2010}}) {
        std::string playlist;
        for (int k = 0; k < c.lines; ++k) {
            playlist += "ROCK\\" + std::to_string(k) + ".mp3\n";
        }
        disc.write("ROCK.M3U", playlist);
        // Loads once, in the first round, after the first playlist has been written. Later rounds
        // use the same window.
        if (!w.visible()) {
            load();
        }
        // Escape resets the cycle, so the caption click that follows is always a first click.
        // Without the reset, the second round would sort the list and the third would close it.
        w.lstList.keyPress(KeyEscape);
        w.Label1[0].click();
        EXPECT_EQ(w.lstList.height(), c.height) << c.lines << " lines";
        EXPECT_EQ(w.lstList.listCount(), c.lines);
        EXPECT_EQ(w.SongCount, c.lines);
        EXPECT_TRUE(w.lstList.visible());
    }
}

TEST_F(SongListTest, ClosingClickEmptiesResizesAndMovesTheListBeforeHiding) {
    load();
    w.Label1[0].click();
    w.Label1[0].click();
    // The third click closes the list, yet it still reads the playlist and sizes the list first.
    // Two songs had made it 450 high; the empty file now gives 0 * 200 + 50 = 50, which can be
    // seen although the list is hidden.
    disc.write("ROCK.M3U", "");
    w.Label1[0].click();
    EXPECT_FALSE(w.lstList.visible());
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(w.lstList.height(), 50);
}

TEST_F(SongListTest, PlacedBesideTheTile) {
    // Two rows in a window 8160 x 4635: half the height minus 300 is 2017.5.
    disc.write("POP.M3U", "a\\1.mp3\n");
    load();
    struct Case {
        int tile;
        double left, top;
    };
    // Upper-row lists open downward at 2100. Lower-row lists open upward, so their top depends on
    // their height: one song (250) gives 1950, two songs (450) give 1750, and the three-line
    // notice for the missing playlist (650) gives 1550.
    for (const Case& c :
         {Case{0, 0, 2100}, Case{1, 2040, 2100}, Case{2, 2520, 2100}, Case{4, 0, 2100 - 250 + 100},
          Case{5, 2040, 2100 - 450 + 100}, Case{6, 2520, 2100 - 650 + 100}}) {
        w.lstList.keyPress(KeyEscape);
        w.Label1[c.tile].click();
        EXPECT_EQ(w.lstList.left(), c.left) << "tile " << c.tile;
        EXPECT_EQ(w.lstList.top(), c.top) << "tile " << c.tile;
    }
    // The window's size at the moment of the click counts.
    w.setSize(16320, 9000);
    w.lstList.keyPress(KeyEscape);
    // Half of 9000 minus 300 is 4200. The second row now counts as the upper part of the window,
    // so its list opens downward and its top no longer depends on the number of songs.
    w.Label1[5].click();
    EXPECT_EQ(w.lstList.left(), 2040);
    EXPECT_EQ(w.lstList.top(), 4020);
}

TEST_F(SongListTest, DoubleClickPlaysTheWholeLineOfTheSelectedSong) {
    disc.write("ROCK.M3U", "ROCK\\c.mp3\r\nROCK\\a.mp3\r\nROCK\\b.mp3\r\n");
    load();
    w.Label1[0].click();
    // Row 2 is b.mp3 in file order but c.mp3 once sorted. The row must be looked up in the songs
    // as they are ordered now, and the launcher gets the line with the folder and extension that
    // the list does not show.
    w.lstList.setListIndex(2);
    w.lstList.dblClick();
    w.Label1[0].click(); // sorted: a, b, c
    w.lstList.setListIndex(2);
    w.lstList.dblClick();
    ASSERT_EQ(dw.launcher.launches().size(), 2u);
    EXPECT_EQ(dw.launcher.launches()[0].argument, w.BaseDir + "ROCK\\b.mp3");
    EXPECT_EQ(dw.launcher.launches()[1].argument, w.BaseDir + "ROCK\\c.mp3");
    EXPECT_EQ(w.OpenTile, 0); // the double click changes no state
    EXPECT_EQ(w.SongListSorted, -1);
    EXPECT_TRUE(w.lstList.visible());
}

TEST_F(SongListTest, DoubleClickWithoutASongStartsNothing) {
    disc.write("ROCK.M3U", "");
    load();
    w.lstList.dblClick(); // nothing ever read
    w.Label1[0].click();
    w.lstList.dblClick(); // empty playlist, nothing selected
    // Reads a real playlist before the notice replaces it on screen. Row 1 would also fit one of
    // those songs, so the double click must recognise that a notice is showing.
    w.Label1[1].click();
    w.Image1[6].click(); // the missing-playlist notice
    w.lstList.setListIndex(1);
    w.lstList.dblClick();
    EXPECT_TRUE(dw.launcher.launches().empty());
}

TEST_F(SongListTest, CaptionWhosePlaylistCannotBeReadShowsTheNoticeAndCloses) {
    load();
    w.Label1[0].click();
    ASSERT_EQ(w.OpenTile, 0);
    // A caption differs here from a cover click on the same tile: the notice is placed beside the
    // tile, and the cycle is closed instead of carried on. The tile that was open before loses its
    // red caption as well.
    w.Label1[6].click(); // MISSING.M3U
    EXPECT_TRUE(w.lstList.visible());
    EXPECT_EQ(shown(), (std::vector<std::string>{"File", "MISSING.M3U", "does not exist!"}));
    EXPECT_EQ(w.lstList.height(), 650);
    EXPECT_EQ(w.lstList.left(), 2520); // beside tile 6, above its row
    EXPECT_EQ(w.lstList.top(), 2100 - 650 + 100);
    EXPECT_EQ(w.OpenTile, -1);
    EXPECT_EQ(w.SongListSorted, 0);
    EXPECT_EQ(w.Label1[0].foreColor(), ButtonText);
    EXPECT_EQ(w.Label1[6].foreColor(), ButtonText);
    w.lstList.setListIndex(1);
    w.lstList.dblClick();
    EXPECT_TRUE(dw.launcher.launches().empty());
}

TEST_F(SongListTest, HundredThousandLinesAreHeldSortedAndPlayable) {
    std::vector<std::string> lines = randomLines(100000, 11);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // The folder prefix keeps each line from being blank, and the number, which repeats after
        // 977 lines, varies the lines while still allowing duplicates.
        lines[k] = "ROCK\\" + lines[k] + std::to_string(k % 977) + ".mp3";
    }
    std::string playlist;
    for (const std::string& line : lines) {
        playlist += line + "\r\n";
    }
    disc.write("ROCK.M3U", playlist);
    load();
    w.Label1[0].click();
    ASSERT_EQ(w.SongCount, 100000);
    // The first click keeps file order, and the carriage returns are not part of the lines.
    EXPECT_EQ(w.Songs, lines);
    w.Label1[0].click();
    ASSERT_EQ(w.lstList.listCount(), 100000);
    // Checks the order by decoded character code, independently of how the strings compare as
    // bytes.
    EXPECT_TRUE(std::is_sorted(
        w.Songs.begin(), w.Songs.end(),
        [](const std::string& a, const std::string& b) { return codes(a) < codes(b); }));
    std::vector<std::string> expected = lines;
    // Plain string comparison serves here because UTF-8 bytes sort in the same order as the
    // characters they encode. Comparing the whole result also catches lost or doubled lines, which
    // a check of the order alone would miss.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(w.Songs, expected); // the same lines, each as often
    // The last row, far beyond what a 16-bit index could hold, must still lead to its own song.
    w.lstList.setListIndex(99999);
    w.lstList.dblClick();
    ASSERT_EQ(dw.launcher.launches().size(), 1u);
    EXPECT_EQ(dw.launcher.launches()[0].argument, w.BaseDir + w.Songs[99999]);
}

} // namespace
} // namespace tb
