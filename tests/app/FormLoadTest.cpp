/*
 * Loads the window on discs written for each test and checks what load() makes of them: base
 * folder, captions, grid, window size, tiles, covers and reports. A test writes its files first,
 * then builds a DiscWindow on the folder and calls load(), and after that only reads the form and
 * the collected reports. Table-driven tests cover the choice of the start folder and the grid
 * sizes. The single tests cover text encoding, broken or missing files and catalogues that are too
 * short or too long.
 */
#include "DiscWindow.h"
#include "support/RowName.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tb {
namespace {

using testing::catalogueOf;
using testing::DiscWindow;
using testing::PrintTo;
using testing::TempDir;

// The tooltip expected on every band of Label2 after loading.
constexpr const char* Version = "Tunebank 1.10 (00-06-01)";

// The slots themselves are the catalogue reader's (CatalogueReaderTest.ExampleDisc); here, the
// window they make.
TEST(FormLoadTest, ExampleDiscEndsWithItsWindowAndTiles) {
    TempDir disc;
    testing::writeExampleDisc(disc);
    DiscWindow dw(disc);
    const frmMP3& w = dw.load();

    EXPECT_EQ(w.BaseDir, disc.discPath() + "\\");
    EXPECT_EQ(w.PlayerCmd, disc.discPath() + "\\winamp\\winamp.exe ");
    EXPECT_EQ(w.Quote, "\"");
    EXPECT_EQ(w.OpenTile, -1);
    EXPECT_EQ(w.SongListSorted, 0);
    EXPECT_EQ(w.SkipClick, 0);
    EXPECT_EQ(w.caption(), "Music of the Year");
    EXPECT_TRUE(dw.reports.empty()) << dw.reports.front();

    // The comment line takes no slot, but the empty line does: ROCK, JAZZ and CLASSIC are slots 0
    // to 2, the empty line is 3, and POP, SOUNDTRACKS and MISSING are 4 to 6.
    EXPECT_EQ(w.SlotLines, 7);

    EXPECT_EQ(w.LastIdx, 6);
    EXPECT_EQ(w.Cols, 4);
    // The last slot is 6, and 6 / 4 = 1, so two rows are laid out.
    EXPECT_EQ(w.LastRow, 1);
    // A column is 2040 wide and a row 1920 high, with 795 on top of the rows: 4 * 2040 = 8160 and
    // 795 + 2 * 1920 = 4635.
    EXPECT_EQ(w.width(), 8160);
    EXPECT_EQ(w.height(), 4635);
    EXPECT_EQ(w.Help.left(), 7760);
    EXPECT_EQ(w.Help.top(), 0);
    EXPECT_EQ(w.Label3.top(), 4080);
    EXPECT_EQ(w.Label3.left(), 0);
    EXPECT_EQ(w.txtText1.top(), 3960);
    EXPECT_EQ(w.txtText1.left(), 1200);
    EXPECT_EQ(w.RTFBox1.height(), 2200);
    EXPECT_EQ(w.RTFBox1.width(), 6000);
    // The text wraps 360 short of the box width: 6000 - 360 = 5640.
    EXPECT_EQ(w.RTFBox1.wrapWidth(), 5640);

    // The tile table: rows 2 to 5 below the two laid-out rows hold hidden tiles.
    const std::array<int, 4> coverLefts = {240, 2280, 4320, 6360};
    const std::array<int, 4> captionLefts = {120, 2160, 4200, 6240};
    const std::array<int, 6> coverTops = {360, 2280, 4200, 6120, 8040, 9960};
    const std::array<int, 6> captionTops = {1830, 3750, 5670, 7590, 9510, 11430};
    // The expected texts show the markers replaced: "&NL" has become a line break, "&nl" and "|" a
    // blank. Tile 3 has an empty slot and keeps its design caption, and MISSING shows the notice
    // in place of its title.
    const std::array<const char*, 7> captions = {"Rock Classics ",
                                                 "Jazz at Night (2 CD)",
                                                 "CLASSIC ",
                                                 "Label1",
                                                 "Pop Hits of the\r\nNineties ",
                                                 "Great Film Music Volume 1 ",
                                                 "Playlist not Found! "};
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("tile " + std::to_string(i));
        const auto n = static_cast<std::size_t>(i);
        // Loading fills the grid row by row, while the design order runs down the columns. With
        // four columns, tile 6 lands in row 1 and column 2, its cover at 4320, 2280.
        const auto row = static_cast<std::size_t>(i / 4);
        const auto col = static_cast<std::size_t>(i % 4);
        EXPECT_EQ(w.TileRow[n], static_cast<int>(row));
        EXPECT_EQ(w.TileCol[n], static_cast<int>(col));
        EXPECT_EQ(w.Image1[i].left(), coverLefts[col]);
        EXPECT_EQ(w.Image1[i].top(), coverTops[row]);
        EXPECT_EQ(w.Label1[i].left(), captionLefts[col]);
        EXPECT_EQ(w.Label1[i].top(), captionTops[row]);
        // Tile 3 belongs to the empty catalogue line and leaves a gap in the first row.
        const bool shown = i < 7 && i != 3;
        EXPECT_EQ(w.Image1[i].visible(), shown);
        EXPECT_EQ(w.Label1[i].visible(), shown);
        EXPECT_EQ(w.Label1[i].caption(), i < 7 ? captions[n] : "Label1");
        EXPECT_EQ(w.Image1[i].picture() != nullptr, shown);
        // One pixel counts as 15 units, so a picture of 65 pixels is 975 wide.
        EXPECT_EQ(w.Image1[i].width(), 975);
        EXPECT_EQ(w.Image1[i].height(), 975); // the cover's size, also for Image1(0)
        EXPECT_EQ(w.Label1[i].fontBold(), i == 0);
        EXPECT_EQ(w.Label1[i].fontItalic(), i == 1);
        EXPECT_EQ(w.Label1[i].borderStyle(), i == 1 ? 1 : 0);
        // Bold or a border raises a caption to 450, here tiles 0 and 1. The others keep their
        // design height, which is 390 for elements 21 and 22.
        EXPECT_EQ(w.Label1[i].height(), i <= 1 ? 450 : (i == 21 || i == 22) ? 390 : 385);
        // The notice is the one caption with an opaque background; without that its red colour
        // would not show.
        EXPECT_EQ(w.Label1[i].backStyle(), i == 6 ? 1 : 0);
    }
    EXPECT_EQ(w.Label1[6].backColor(), colours::Red);
    EXPECT_EQ(w.Image1[0].toolTipText(), "Click to start 'Rock Classics'");
    EXPECT_EQ(w.Image1[5].toolTipText(), "Click to start 'Great Film Music Volume 1'");
    EXPECT_EQ(w.Image1[6].toolTipText(), "Click to start 'Playlist not Found!'");
    // The hidden tile is not dressed and still has its design tooltip.
    EXPECT_EQ(w.Image1[3].toolTipText(), "Click to Start!");

    for (const Label& band : w.Label2) {
        EXPECT_EQ(band.toolTipText(), Version) << band.displayName();
    }
    EXPECT_TRUE(w.visible());
    EXPECT_NE(w.focusedControl(), nullptr);
    EXPECT_EQ(w.picture(), nullptr); // no background picture on this disc
}

// Records the order of changes, to see when the window was shown.
class ChangeLog : public FormObserver {
public:
    void formChanged(Form&, Property p) override {
        // The form and its controls share one running count, so the numbers stored here and below
        // can be compared to tell which change came first.
        if (p == Property::Visible) {
            shownAt = changes;
        }
        ++changes;
    }
    void controlChanged(Control&, Property p) override {
        // The focus is set after the window is shown. Counting it here would put the last control
        // change behind the showing and fail the test.
        if (p != Property::Focus) {
            lastControlChange = changes;
        }
        ++changes;
    }
    int changes = 0;
    // Stays -1 if the window is never shown, and then the comparison in the test fails as it
    // should.
    int shownAt = -1;
    int lastControlChange = -1;
};

TEST(FormLoadTest, WindowIsShownOnlyAfterEveryTileIsPlacedThenFocused) {
    TempDir disc;
    testing::writeExampleDisc(disc);
    DiscWindow dw(disc);
    ChangeLog log;
    dw.w.setObserver(&log);
    EXPECT_FALSE(dw.w.visible());
    dw.load();
    // The log is declared after the window and so destroyed before it; the window must not keep a
    // pointer to it.
    dw.w.setObserver(nullptr);
    EXPECT_GT(log.shownAt, log.lastControlChange);
    EXPECT_EQ(dw.w.focusedControl(), &dw.w.Help); // the one focusable control on show
}

TEST(FormLoadTest, DiscMadeOnWindowsReadsOnLinux) {
    // Windows-1252 text with CR LF, upper-case names, lower-case files, a lower-case data folder.
    TempDir disc;
    // The literal is split after \xF6 because a hexadecimal escape takes in every hex digit that
    // follows, and the "c" of "ck" is one.
    disc.write("data/tunebank.ini", "Caf\xE9 Musik\r\n3\r\nROCK;R\xF6"
                                    "ck;b\r\n");
    disc.write("data/rock.m3u", "rock\\01.mp3\r\n");
    disc.write("data/rock.bmp", testing::bmpFile(60, 50));
    disc.write("data/bg_tbnk.bmp", testing::bmpFile(400, 300));
    DiscWindow dw(disc);
    const frmMP3& w = dw.load();
    // The name is spelled DATA whatever the case of the folder on the disc.
    EXPECT_EQ(w.BaseDir, disc.discPath() + "\\DATA\\");
    EXPECT_EQ(w.caption(), "Caf\u00e9 Musik");
    // The catalogue's second line asks for three columns, which holds even with a single slot.
    EXPECT_EQ(w.Cols, 3);
    EXPECT_EQ(w.AlbumSlots[0].Title, "R\u00f6ck");
    EXPECT_EQ(w.Label1[0].caption(), "R\u00f6ck ");
    EXPECT_TRUE(w.Label1[0].fontBold());
    ASSERT_NE(w.Image1[0].picture(), nullptr);
    // The cover takes the size of its own picture, 900 by 750, and not the 975 of the design.
    EXPECT_EQ(w.Image1[0].width(), 60 * 15);
    EXPECT_EQ(w.Image1[0].height(), 50 * 15);
    ASSERT_NE(w.picture(), nullptr);
    EXPECT_EQ(w.picture()->widthPixels(), 400);
}

struct StartCase {
    const char* name;
    std::vector<std::string> files; // "path=caption" for a catalogue, "path" for a folder
    // True when the catalogue in DATA should decide, so that BaseDir ends in DATA.
    bool dataFolder;
    const char* caption;
};

class StartDirectoryTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartDirectoryTest, CatalogueDecidesTheBaseDirectory) {
    const StartCase& c = GetParam();
    TempDir disc;
    for (const std::string& f : c.files) {
        // An entry without "=" becomes a folder, which lets a row place a folder where the
        // catalogue file is expected.
        const auto eq = f.find('=');
        if (eq == std::string::npos) {
            disc.folder(f);
        } else {
            // The caption line and an empty column request, with no slot lines after them.
            disc.write(f.substr(0, eq), f.substr(eq + 1) + "\r\n\r\n");
        }
    }
    DiscWindow dw(disc);
    const frmMP3& w = dw.load();
    const std::string start = disc.discPath() + "\\";
    EXPECT_EQ(w.StartDir, start);
    EXPECT_EQ(w.BaseDir, c.dataFolder ? start + "DATA\\" : start);
    // The player is looked for below the start folder even when the catalogue comes from DATA.
    EXPECT_EQ(w.PlayerCmd, start + "winamp\\winamp.exe ");
    EXPECT_EQ(w.caption(), c.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Start, StartDirectoryTest,
    ::testing::Values(StartCase{"InStartDirectory", {"Tunebank.ini=Start"}, false, "Start"},
                      StartCase{"OnlyInData", {"DATA/Tunebank.ini=Data"}, true, "Data"},
                      StartCase{"InBothStartWins",
                                {"Tunebank.ini=Start", "DATA/Tunebank.ini=Data"},
                                false,
                                "Start"},
                      StartCase{"FolderNamedLikeTheCatalogue",
                                {"Tunebank.ini", "DATA/Tunebank.ini=Data"},
                                true,
                                "Data"},
                      StartCase{"OtherCaseOfTheName", {"TUNEBANK.INI=Upper"}, false, "Upper"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormLoadTest, StartAtARootKeepsItsOneBackslash) {
    TempDir disc;
    disc.write("Tunebank.ini", catalogueOf({}));
    // The start already ends in a backslash, and loading must not add a second one.
    DiscWindow dw(disc.discPath() + "\\"); // a drive's root already ends in one
    const frmMP3& w = dw.load();
    EXPECT_EQ(w.BaseDir, disc.discPath() + "\\");
    EXPECT_EQ(w.PlayerCmd, disc.discPath() + "\\winamp\\winamp.exe ");
}

TEST(FormLoadTest, NoCatalogueOpensAnEmptyGridAndSaysWhere) {
    TempDir disc;
    disc.folder("DATA/Tunebank.ini"); // not a file either
    DiscWindow dw(disc);
    const frmMP3& w = dw.load();
#ifdef _WIN32
    const std::string sep = "\\";
#else
    const std::string sep = "/";
#endif
    // Named as the system names folders, for a person to look for them.
    const std::string message = "Tunebank.ini not found in " + disc.path().string() + sep + " or " +
                                disc.path().string() + sep + "DATA" + sep;
    EXPECT_EQ(w.caption(), message);
    EXPECT_EQ(dw.reports, std::vector<std::string>{message});
    // Without slots the window still gets a grid of three columns and one row: 3 * 2040 = 6120 and
    // 795 + 1920 = 2715.
    EXPECT_EQ(w.Cols, 3);
    EXPECT_EQ(w.LastRow, 0);
    EXPECT_EQ(w.width(), 6120);
    EXPECT_EQ(w.height(), 2715);
    for (int i = 0; i < 24; ++i) {
        EXPECT_FALSE(w.Image1[i].visible()) << i;
        EXPECT_FALSE(w.Label1[i].visible()) << i;
    }
    EXPECT_TRUE(w.visible());
}

TEST(FormLoadTest, DefaultReporterWritesToStandardError) {
    TempDir disc;
    testing::DiscFileSystem fs(disc.discPath());
    RecordingLauncher launcher;
    HeaderPictureLoader pictures(fs);
    // Built by hand because DiscWindow passes its own reporter; leaving that argument out selects
    // the default one.
    frmMP3 w(fs, launcher, pictures);
    ::testing::internal::CaptureStderr();
    w.load();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(w.caption()), std::string::npos) << err;
    // One line end means that a single message was written.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST(FormLoadTest, CatalogueEndingEarly) {
    // The caption line may end with the file or with a line end. Either way the request and the
    // slots are absent, which counts as an empty catalogue and is not reported.
    for (const char* text : {"Just a caption", "Just a caption\r\n"}) {
        TempDir disc;
        disc.write("Tunebank.ini", text);
        DiscWindow dw(disc);
        const frmMP3& w = dw.load();
        EXPECT_EQ(w.caption(), "Just a caption");
        EXPECT_EQ(w.SlotLines, 0);
        EXPECT_EQ(w.Cols, 3);
        EXPECT_TRUE(dw.reports.empty());
    }
}

TEST(FormLoadTest, TwentyFifthSlotLineIsIgnoredAndReported) {
    std::vector<std::string> lines;
    for (int i = 0; i < 25; ++i) {
        lines.push_back("A" + std::to_string(i));
    }
    TempDir disc;
    disc.write("Tunebank.ini", catalogueOf(lines));
    // Covers for the 24 tiles in use keep reports of missing pictures away, so the one report left
    // must be about the extra line.
    for (int i = 0; i < 24; ++i) {
        disc.write("A" + std::to_string(i) + ".BMP", testing::bmpFile(65, 65));
    }
    DiscWindow dw(disc);
    const frmMP3& w = dw.load();
    EXPECT_EQ(w.SlotLines, 24);
    EXPECT_EQ(w.Cols, 6);
    EXPECT_TRUE(w.Label1[23].visible());
    ASSERT_EQ(dw.reports.size(), 1u);
    EXPECT_NE(dw.reports[0].find("line 27"), std::string::npos) << dw.reports[0];
}

struct GridCase {
    const char* name;
    std::vector<std::string> lines;
    // The second line of the catalogue; when empty, the number of columns follows from the number
    // of slot lines.
    const char* request;
    int cols, width, height, boxWidth, boxHeight, wrap;
    int lastShown; // tiles up to here are shown
};

class GridTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridTest, WindowAndBoxFollowTheGrid) {
    const GridCase& c = GetParam();
    TempDir disc;
    disc.write("Tunebank.ini", catalogueOf(c.lines, c.request));
    DiscWindow dw(disc);
    const frmMP3& w = dw.load();
    EXPECT_EQ(w.Cols, c.cols);
    EXPECT_EQ(w.width(), c.width);
    EXPECT_EQ(w.height(), c.height);
    EXPECT_EQ(w.RTFBox1.width(), c.boxWidth);
    EXPECT_EQ(w.RTFBox1.height(), c.boxHeight);
    EXPECT_EQ(w.RTFBox1.wrapWidth(), c.wrap);
    for (int i = 0; i < 24; ++i) {
        // Within the used range a tile without a title stays hidden as well.
        EXPECT_EQ(w.Label1[i].visible(), i <= c.lastShown && !w.AlbumSlots[i].Title.empty())
            << "tile " << i;
    }
}

// Makes n plain slot lines, ALBUM0 and up, with neither title nor style letters.
std::vector<std::string> entries(int n) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) {
        lines.push_back("ALBUM" + std::to_string(i));
    }
    return lines;
}

// Widths are 2040 a column and heights 795 plus 1920 a row, so twelve rows give 795 + 23040 =
// 23835. The box is 6000 wide, but in the two-column window, 4080 wide, it shrinks to 3960. Its
// height is 2200 up to three rows and the design's 3015 from four rows on. The request 99999 is
// ignored, and ten lines then get five columns.
INSTANTIATE_TEST_SUITE_P(
    Grids, GridTest,
    ::testing::Values(
        GridCase{"NoSlotLines", {}, "", 3, 6120, 2715, 6000, 2200, 5640, -1},
        GridCase{"FiveAndAnEmptyLine",
                 {"A", "B", "C", "D", "E", ""},
                 "",
                 4,
                 8160,
                 4635,
                 6000,
                 2200,
                 5640,
                 4},
        GridCase{"TwoColumnsTwelveRows", entries(24), "2", 2, 4080, 23835, 3960, 3015, 3600, 23},
        GridCase{"EightColumnsOneRow", entries(3), "8", 8, 16320, 2715, 6000, 2200, 5640, 2},
        GridCase{"ThreeRowsShortBox", entries(9), "", 4, 8160, 6555, 6000, 2200, 5640, 8},
        GridCase{"FourRowsKeepDesignHeight", entries(13), "", 4, 8160, 8475, 6000, 3015, 5640, 12},
        GridCase{"UnsupportedRequestUsesTheRule", entries(10), "99999", 5, 10200, 4635, 6000, 2200,
                 5640, 9}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormLoadTest, StyleLettersDressTheCaption) {
    struct Style {
        const char* letters;
        bool border, bold, italic;
        int height;
    };
    // Letters count in either case and in any order, and unknown ones do nothing. Bold or a border
    // makes the caption 450 high, while italic alone leaves it at 385.
    const std::vector<Style> styles = {
        {"", false, false, false, 385}, {"B", false, true, false, 450},
        {"3", true, false, false, 450}, {"I", false, false, true, 385},
        {"3B", true, true, false, 450}, {"i3", true, false, true, 450},
        {"bI", false, true, true, 450}, {"xyz", false, false, false, 385},
        {"3BI", true, true, true, 450},
    };
    std::vector<std::string> lines;
    for (const Style& s : styles) {
        // The position in the table is also the slot number, so the loop below can compare
        // styles[i] with Label1[i].
        lines.push_back(std::string("A;Album;") + s.letters);
    }
    TempDir disc;
    disc.write("Tunebank.ini", catalogueOf(lines));
    DiscWindow dw(disc);
    const frmMP3& w = dw.load();
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const Style& s = styles[i];
        const Label& caption = w.Label1[static_cast<int>(i)];
        SCOPED_TRACE(std::string("style letters \"") + s.letters + "\"");
        EXPECT_EQ(caption.borderStyle(), s.border ? 1 : 0);
        EXPECT_EQ(caption.fontBold(), s.bold);
        EXPECT_EQ(caption.fontItalic(), s.italic);
        EXPECT_EQ(caption.height(), s.height);
    }
}

TEST(FormLoadTest, MissingOrBrokenCoverLeavesAnEmptyFrame) {
    TempDir disc;
    disc.write("Tunebank.ini", catalogueOf({"ROCK", "JAZZ"}));
    // The two discs' faults are crossed: ROCK has a playlist, though an empty one, but no cover,
    // while JAZZ has an unreadable cover and no playlist.
    disc.write("ROCK.M3U", "");
    disc.write("JAZZ.BMP", "not a picture");
    DiscWindow dw(disc);
    const frmMP3& w = dw.load();
    for (int i : {0, 1}) {
        EXPECT_TRUE(w.Image1[i].visible());
        EXPECT_EQ(w.Image1[i].picture(), nullptr);
        EXPECT_EQ(w.Image1[i].width(), 975);
        // The frame is resized only for a picture that loads, so element 0 keeps its taller design
        // height.
        EXPECT_EQ(w.Image1[i].height(), i == 0 ? 1095 : 975); // design sizes
        EXPECT_EQ(w.Image1[i].borderStyle(), 1);
    }
    EXPECT_EQ(w.Label1[0].caption(), "ROCK ");
    EXPECT_EQ(w.Label1[1].caption(), "Playlist not Found! ");
    // One report for each cover, in slot order. The missing playlist adds none; it shows in the
    // caption instead.
    ASSERT_EQ(dw.reports.size(), 2u);
    EXPECT_NE(dw.reports[0].find("ROCK.BMP"), std::string::npos) << dw.reports[0];
    EXPECT_NE(dw.reports[1].find("JAZZ.BMP"), std::string::npos) << dw.reports[1];
}

} // namespace
} // namespace tb
