/*
 * Drives the window of an example disc with mouse events and checks the notes and help pages that
 * appear in RTFBox1. A right press on a cover looks for notes named like the tile's playlist,
 * shows them beside the tile and sets SkipClick, which the next cover click uses up instead of
 * starting the player. Help uses the same box at a fixed place and leaves SkipClick alone. Each
 * test writes its disc files before load, then sends events and reads the window's public state.
 */
#include "DiscWindow.h"

#include <gtest/gtest.h>
#include <string>

namespace tb {
namespace {

using testing::DiscWindow;
using testing::TempDir;

// Members are built in the order disc, dw, w, because dw takes disc and w refers into dw. The
// constructor body runs after them, so the example files appear once the window exists but before
// a test calls load.
class InfoPopupsTest : public ::testing::Test {
protected:
    InfoPopupsTest() { testing::writeExampleDisc(disc); }

    TempDir disc;
    DiscWindow dw{disc};
    frmMP3& w = dw.w;
};

// When both kinds of notes exist, the .RTF wins and the .TXT is the fallback. The second half also
// shows that file names match without regard to case: pop.txt on the disc is found and reported as
// POP.TXT.
TEST_F(InfoPopupsTest, RichTextNotesBeforePlainText) {
    disc.write("JAZZ.RTF", "{\\rtf1 Jazz notes}");
    disc.write("JAZZ.TXT", "plain jazz");
    disc.write("pop.txt", "plain pop");
    dw.load();

    w.Image1[1].mouseDown(buttons::Right);
    EXPECT_EQ(w.InfoBase, w.BaseDir + "JAZZ");
    EXPECT_EQ(w.RTFBox1.contentFile(), w.BaseDir + "JAZZ.RTF");
    EXPECT_EQ(w.RTFBox1.contentKind(), ContentKind::RichText);
    EXPECT_EQ(w.RTFBox1.content(), "{\\rtf1 Jazz notes}");
    EXPECT_TRUE(w.RTFBox1.visible());
    EXPECT_TRUE(w.RTFBox1.hasFocus());

    w.Image1[4].mouseDown(buttons::Right);
    EXPECT_EQ(w.RTFBox1.contentFile(), w.BaseDir + "POP.TXT");
    EXPECT_EQ(w.RTFBox1.contentKind(), ContentKind::PlainText);
    EXPECT_EQ(w.RTFBox1.content(), "plain pop");
    EXPECT_TRUE(w.RTFBox1.visible());
}

TEST_F(InfoPopupsTest, NotesOpenBesideTheTile) {
    // Four columns, two rows: W = 8160, H = 4635, box 6000 x 2200.
    for (const char* name : {"ROCK", "JAZZ", "CLASSIC", "POP", "SOUNDTRACKS", "MISSING"}) {
        disc.write(std::string(name) + ".TXT", "notes");
    }
    dw.load();
    struct Case {
        int tile, left, top;
    };
    // Each column moves the box by (8160 - 6000 - 120) / 3 = 680, so the third column starts at
    // 1360. The upper row opens downward at 2100. The lower row opens upward, and 0 agrees with
    // 2100 - 2200 + 100.
    for (const Case& c : {Case{0, 0, 2100}, Case{1, 680, 2100}, Case{2, 1360, 2100}, Case{4, 0, 0},
                          Case{5, 680, 0}, Case{6, 1360, 0}}) {
        w.Image1[c.tile].mouseDown(buttons::Right);
        // Ends the mouse gesture. The pending SkipClick swallows this click; otherwise it would
        // act on the cover and hide the notes before they are measured.
        w.Image1[c.tile].click();
        EXPECT_EQ(w.RTFBox1.left(), c.left) << "tile " << c.tile;
        EXPECT_EQ(w.RTFBox1.top(), c.top) << "tile " << c.tile;
        EXPECT_EQ(w.InfoLeft, c.left);
        EXPECT_EQ(w.InfoTop, c.top);
    }
    // A window resized since start-up: its present size counts.
    w.setSize(16320, 9000);
    // In the taller window the second row has room below it, so the box now opens downward at 4020
    // instead of upward at 0.
    w.Image1[5].mouseDown(buttons::Right);
    EXPECT_EQ(w.RTFBox1.left(), 3400); // (16320 - 6000 - 120) / 3
    EXPECT_EQ(w.RTFBox1.top(), 4020);
}

TEST_F(InfoPopupsTest, RightPressThenClickKeepsTheNotesAndStartsNothing) {
    disc.write("ROCK.RTF", "{\\rtf1 Rock}");
    dw.load();
    // Opens the list of another tile first, to show that a right press hides the list without
    // resetting that tile's place in the caption cycle.
    w.Label1[1].click();
    w.Image1[0].mouseDown(buttons::Right);
    EXPECT_FALSE(w.lstList.visible());
    EXPECT_EQ(w.OpenTile, 1); // hidden, not closed
    EXPECT_EQ(w.SkipClick, -1);
    w.Image1[0].click();
    EXPECT_TRUE(w.RTFBox1.visible());
    EXPECT_TRUE(dw.launcher.launches().empty());
    EXPECT_EQ(w.SkipClick, 0);
    // A left press sets no flag, so the click after it reaches the player and hides the notes.
    w.Image1[0].mouseDown(buttons::Left);
    w.Image1[0].click();
    EXPECT_EQ(dw.launcher.launches().size(), 1u);
    EXPECT_FALSE(w.RTFBox1.visible());
}

TEST_F(InfoPopupsTest, RightPressWithoutNotesClosesAllAndStillSwallowsAClick) {
    disc.write("HELP.RTF", "{\\rtf1 Help}");
    dw.load();
    w.Label1[0].click();
    w.Help.click();
    // Help hid the list but kept its state, so this second caption click brings it back and hides
    // the help page.
    w.Label1[0].click();
    ASSERT_TRUE(w.lstList.visible());
    // The caption click has just hidden the box. Forcing it visible puts list and box on screen
    // together, so the press on a tile without notes has both to close.
    w.RTFBox1.setVisible(true);
    w.Image1[2].mouseDown(buttons::Right);
    w.Image1[2].mouseDown(buttons::Right); // a flag, not a count
    EXPECT_FALSE(w.lstList.visible());
    EXPECT_FALSE(w.RTFBox1.visible());
    EXPECT_EQ(w.SkipClick, -1);
    // The presses were on tile 2, yet the click on tile 0 is swallowed: the flag belongs to the
    // window, not to a tile. Two presses cost one click, and the next click starts the player.
    w.Image1[0].click();
    EXPECT_TRUE(dw.launcher.launches().empty());
    w.Image1[0].click();
    EXPECT_EQ(dw.launcher.launches().size(), 1u);
}

TEST_F(InfoPopupsTest, OtherButtonsChangeNothingHere) {
    disc.write("ROCK.RTF", "{\\rtf1 Rock}");
    dw.load();
    w.Label1[0].click();
    for (int button : {buttons::Left, buttons::Middle}) {
        w.Image1[0].mouseDown(button);
        EXPECT_TRUE(w.lstList.visible());
        EXPECT_FALSE(w.RTFBox1.visible());
        EXPECT_EQ(w.SkipClick, 0);
    }
}

TEST_F(InfoPopupsTest, HelpPageAtItsPlaceWithoutMovingTheFocus) {
    disc.write("help.rtf", "{\\rtf1 Help}");
    disc.write("ROCK.TXT", "notes");
    dw.load();
    w.Label3.dblClick(); // shows the key text box, which can take the focus
    w.Image1[0].mouseDown(buttons::Right);
    ASSERT_TRUE(w.RTFBox1.hasFocus()); // notes take it
    // Hides the notes and opens a song list, so that Help has a list to close and the key box can
    // take the focus back.
    w.Label1[0].click();
    w.txtText1.mouseDown(buttons::Left);
    ASSERT_TRUE(w.txtText1.hasFocus());

    w.Help.click();
    EXPECT_TRUE(w.RTFBox1.visible());
    EXPECT_FALSE(w.lstList.visible());
    EXPECT_EQ(w.RTFBox1.contentFile(), w.BaseDir + "HELP.RTF");
    EXPECT_EQ(w.RTFBox1.contentKind(), ContentKind::RichText);
    EXPECT_EQ(w.RTFBox1.left(), 2010); // 8160 - 6000 - 150
    EXPECT_EQ(w.RTFBox1.top(), 300);
    EXPECT_EQ(w.InfoLeft, 2010);
    // No cover click came after the right press, so the flag is still waiting here.
    EXPECT_EQ(w.SkipClick, -1); // from the right press, not touched
    EXPECT_TRUE(w.txtText1.hasFocus());
}

TEST_F(InfoPopupsTest, HelpInANarrowWindowStartsAtTheLeftEdge) {
    // This setup file gives a window 6120 wide. Help would then start at 6120 - 6000 - 150 = -30,
    // outside the window.
    disc.write("Tunebank.ini", "Small\r\n\r\nROCK\r\n");
    disc.write("HELP.RTF", "{\\rtf1 Help}");
    dw.load();
    ASSERT_EQ(w.width(), 6120);
    w.Help.click();
    EXPECT_EQ(w.RTFBox1.left(), 0); // -30 clamped
    EXPECT_EQ(w.RTFBox1.top(), 300);
}

TEST_F(InfoPopupsTest, NoHelpPageShowsNothing) {
    disc.write("ROCK.TXT", "notes");
    dw.load();
    w.Image1[0].mouseDown(buttons::Right);
    w.Label1[0].click();
    w.Image1[0].mouseDown(buttons::Right);
    // The second right press left notes on screen. Help without a page must still close them
    // rather than leave the old text standing.
    w.Help.click();
    EXPECT_FALSE(w.RTFBox1.visible());
    EXPECT_FALSE(w.lstList.visible());
}

TEST_F(InfoPopupsTest, NotesThatCannotBeReadShowAnEmptyBox) {
    disc.folder("ROCK.RTF/inside"); // named like the notes, not a file: not found
#ifndef _WIN32                      // the C++ runtime of a Windows build makes no links
    // A link to nowhere has a directory entry but no file behind it. It must count as missing, so
    // that the search goes on to JAZZ.TXT.
    std::filesystem::create_symlink(disc.path() / "nowhere", disc.path() / "JAZZ.RTF");
#endif
    disc.write("JAZZ.TXT", "jazz");
    dw.load();
    w.Image1[0].mouseDown(buttons::Right);
    EXPECT_FALSE(w.RTFBox1.visible());
    w.Image1[1].mouseDown(buttons::Right);
    EXPECT_EQ(w.RTFBox1.contentFile(), w.BaseDir + "JAZZ.TXT");

    // Notes that exist when tested but cannot be read.
    class Unreadable : public testing::DiscFileSystem {
    public:
        using DiscFileSystem::DiscFileSystem;
        // Fails for .TXT alone, so the setup and playlists still load. The existence test is
        // inherited, which makes the notes look present until they are read.
        std::optional<FileBytes> read(const std::string& path, std::size_t limit) const override {
            if (path.ends_with(".TXT")) {
                return std::nullopt;
            }
            return DiscFileSystem::read(path, limit);
        }
    };
    Unreadable fs(disc.discPath());
    RecordingLauncher launcher;
    HeaderPictureLoader pictures(fs);
    // Declared last, so it is destroyed before the file system, launcher and picture loader it was
    // given.
    frmMP3 other(fs, launcher, pictures, [](const std::string&) {});
    other.load();
    other.Image1[1].mouseDown(buttons::Right);
    EXPECT_TRUE(other.RTFBox1.visible());
    EXPECT_EQ(other.RTFBox1.contentKind(), ContentKind::Empty);
    EXPECT_EQ(other.RTFBox1.content(), "");
}

} // namespace
} // namespace tb
