/*
 * Checks what reaches the player when a cover is clicked or a song is double-clicked, and what the
 * song list says when nothing can be started. A cover click tests for the playlist first: if it
 * exists the launcher gets it, otherwise a three-line notice replaces the list's items. A failing
 * launcher gives a similar notice, at once or later through the window's posted events. Notices
 * change the list's content and height but leave OpenTile and SongListSorted alone, so the next
 * caption click carries on the cycle. A recording launcher stands in for the player and keeps
 * program, argument and command line apart.
 */
#include "DiscWindow.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tb {
namespace {

using testing::DiscWindow;
using testing::TempDir;

constexpr Colour Red{0x000000FF};

class PlayerLaunchTest : public ::testing::Test {
protected:
    PlayerLaunchTest() { testing::writeExampleDisc(disc); }

    const std::vector<RecordingLauncher::Launch>& launches() const {
        return dw.launcher.launches();
    }

    TempDir disc;
    DiscWindow dw{disc};
    frmMP3& w = dw.w;
};

TEST_F(PlayerLaunchTest, CoverClickStartsThePlayerWithThePlaylist) {
    dw.load();
    // Nothing has opened the box yet; showing it by hand proves that the cover click hides it.
    w.RTFBox1.setVisible(true);
    w.Image1[1].click();
    ASSERT_EQ(launches().size(), 1u);
    const std::string start = disc.discPath() + "\\";
    EXPECT_EQ(launches()[0].program, start + "winamp\\winamp.exe");
    EXPECT_EQ(launches()[0].argument, start + "JAZZ.M3U");
    // The program path stands bare and the playlist is in quotes, which keep a path with spaces in
    // one piece.
    EXPECT_EQ(launches()[0].commandLine, start + "winamp\\winamp.exe \"" + start + "JAZZ.M3U\"");
    EXPECT_FALSE(w.RTFBox1.visible());
    EXPECT_FALSE(w.lstList.visible());
}

TEST_F(PlayerLaunchTest, WithTheDataFolderThePlayerStaysUnderTheStartDirectory) {
    TempDir other;
    testing::writeExampleDisc(other, "DATA/");
    DiscWindow data(other);
    data.load();
    data.w.Image1[0].click();
    data.w.Label1[0].click();
    // Index 1 picks the second song, in file order because the caption was clicked once.
    data.w.lstList.setListIndex(1);
    data.w.lstList.dblClick();
    const std::string start = other.discPath() + "\\";
    ASSERT_EQ(data.launcher.launches().size(), 2u);
    const auto& album = data.launcher.launches()[0];
    EXPECT_EQ(album.program, start + "winamp\\winamp.exe");
    EXPECT_EQ(album.argument, start + "DATA\\ROCK.M3U");
    // PlayerCmd, Quote, BaseDir, the path, Quote.
    EXPECT_EQ(album.commandLine,
              data.w.PlayerCmd + data.w.Quote + data.w.BaseDir + "ROCK.M3U" + data.w.Quote);
    EXPECT_EQ(album.commandLine, start + "winamp\\winamp.exe \"" + start + "DATA\\ROCK.M3U\"");
    EXPECT_EQ(data.launcher.launches()[1].argument, start + "DATA\\ROCK\\02 Second.mp3");
}

TEST_F(PlayerLaunchTest, MissingPlaylistShowsTheNoticeWhereTheListStood) {
    dw.load();
    w.Image1[6].click(); // no song list shown yet: the design position
    EXPECT_TRUE(w.lstList.visible());
    EXPECT_EQ(w.lstList.items(),
              (std::vector<std::string>{"File", "MISSING.M3U", "does not exist!"}));
    // Three lines at 200 each plus 50 give 650, the height a list of three songs would have.
    EXPECT_EQ(w.lstList.height(), 650);
    EXPECT_EQ(w.lstList.left(), 2280);
    EXPECT_EQ(w.lstList.top(), 360);
    EXPECT_TRUE(launches().empty());

    // Opens and places a real song list, so that the next notice has a position and a cycle state
    // to preserve.
    w.Label1[1].click();
    const double left = w.lstList.left();
    const double top = w.lstList.top();
    w.Image1[6].click(); // replaces the songs in place; the cycle goes on
    EXPECT_EQ(w.lstList.items(),
              (std::vector<std::string>{"File", "MISSING.M3U", "does not exist!"}));
    EXPECT_EQ(w.lstList.left(), left);
    EXPECT_EQ(w.lstList.top(), top);
    EXPECT_EQ(w.lstList.height(), 650);
    EXPECT_EQ(w.OpenTile, 1);
    EXPECT_EQ(w.Label1[1].foreColor(), Red);
    // OpenTile is still 1, so this counts as the second click on the caption: the playlist is read
    // again and shown sorted, replacing the notice.
    w.Label1[1].click();
    EXPECT_EQ(w.SongListSorted, -1);
    EXPECT_EQ(w.lstList.items(), (std::vector<std::string>{"01 Intro", "02 Second"}));
}

TEST_F(PlayerLaunchTest, ExistenceIsTestedAnewOnEveryClick) {
    dw.load();
    w.Image1[6].click();
    // Created after load and in lower case. The click finds it all the same and passes on the
    // upper-case name built from the tile.
    disc.write("missing.m3u", "x\\y.mp3\n");
    w.Image1[6].click();
    ASSERT_EQ(launches().size(), 1u);
    EXPECT_EQ(launches()[0].argument, w.BaseDir + "MISSING.M3U");
    // The reverse change: a playlist that was there at load has gone. The launch count stays at 1
    // and the notice names the file.
    std::filesystem::remove(disc.path() / "ROCK.M3U");
    w.Image1[0].click();
    EXPECT_EQ(launches().size(), 1u);
    EXPECT_EQ(w.lstList.items()[1], "ROCK.M3U");
}

TEST_F(PlayerLaunchTest, ExistingPlaylistLeavesAnOpenListOnScreen) {
    dw.load();
    // The open list belongs to tile 2 while the click goes to tile 0. Starting an album leaves the
    // list, its items and its owner as they were.
    w.Label1[2].click();
    const auto items = w.lstList.items();
    w.Image1[0].click();
    EXPECT_EQ(launches().size(), 1u);
    EXPECT_TRUE(w.lstList.visible());
    EXPECT_EQ(w.lstList.items(), items);
    EXPECT_EQ(w.OpenTile, 2);
}

// Quotes, shell characters and leading dashes in a playlist line must reach the launcher
// unaltered, as one argument. BaseDir comes first, so a line such as -h.mp3 arrives as a path and
// does not begin with a dash.
TEST_F(PlayerLaunchTest, HostileLinesArriveAsOneUnchangedArgument) {
    const std::vector<std::string> hostile = {
        "ROCK\\a\" --quit \"b.mp3",
        "ROCK\\$(touch pwned).mp3",
        "ROCK\\x; rm -rf ~.mp3",
        "ROCK\\`id`.mp3",
        "-h.mp3",
        "--config=evil.mp3",
        "ROCK\\a|b&c>d.mp3",
        "ROCK\\'single' \"double\".mp3",
    };
    std::string playlist;
    for (const std::string& line : hostile) {
        playlist += line + "\n";
    }
    disc.write("ROCK.M3U", playlist);
    dw.load();
    w.Label1[0].click();
    for (std::size_t k = 0; k < hostile.size(); ++k) {
        // After one caption click the list is in file order, so row k is hostile[k]. A second
        // click would sort the rows and break this match.
        w.lstList.setListIndex(static_cast<int>(k));
        w.lstList.dblClick();
    }
    ASSERT_EQ(launches().size(), hostile.size());
    for (std::size_t k = 0; k < hostile.size(); ++k) {
        SCOPED_TRACE(hostile[k]);
        EXPECT_EQ(launches()[k].program, disc.discPath() + "\\winamp\\winamp.exe");
        EXPECT_EQ(launches()[k].argument, w.BaseDir + hostile[k]);
        EXPECT_EQ(launches()[k].commandLine, w.PlayerCmd + "\"" + w.BaseDir + hostile[k] + "\"");
    }
}

TEST_F(PlayerLaunchTest, FailingLauncherSaysSoInTheList) {
    // Set before any click; the launcher still records each attempt, which is why launches can be
    // counted below.
    dw.launcher.setResult(LaunchResult::Failed);
    dw.load();
    w.Label1[0].click();
    const double left = w.lstList.left();
    const double top = w.lstList.top();
    // The playlist exists, so the launcher is tried and its failure, not a missing file, brings
    // the notice. It takes the place of tile 0's songs without moving the list.
    w.Image1[1].click();
    // In words a listener understands, the file named as this system names it.
    const std::vector<std::string> notice = {"No program could open", "JAZZ.M3U",
                                             "on this computer."};
    EXPECT_TRUE(w.lstList.visible());
    EXPECT_EQ(w.lstList.items(), notice);
    EXPECT_EQ(w.lstList.height(), 650);
    EXPECT_EQ(w.lstList.left(), left);
    EXPECT_EQ(w.lstList.top(), top);
    EXPECT_EQ(w.OpenTile, 0);
    EXPECT_EQ(w.SongListSorted, 0);
    EXPECT_EQ(w.Label1[0].foreColor(), Red);

    w.Label1[0].click(); // the list again, sorted; a song's double click fails the same way
    w.lstList.setListIndex(0);
    w.lstList.dblClick();
    // The notice gives the bare file name: the folder ROCK is dropped, but the extension stays,
    // unlike in the song list.
    const std::vector<std::string> songNotice = {"No program could open", "01 Intro.mp3",
                                                 "on this computer."};
    EXPECT_EQ(w.lstList.items(), songNotice);
    EXPECT_EQ(w.SongListSorted, -1);
    w.lstList.setListIndex(0);
    w.lstList.dblClick(); // on the notice: nothing more is tried
    // One attempt for the album and one for the song. The notice's rows are not songs, so a double
    // click on them adds none.
    EXPECT_EQ(launches().size(), 2u);
    EXPECT_EQ(w.lstList.items(), songNotice);
}

TEST_F(PlayerLaunchTest, LateAnswerShowsItsNoticeAsAnEventOfItsOwn) {
    // Pending means the launcher does not know the outcome yet, so neither launch below shows a
    // notice when it is made.
    dw.launcher.setResult(LaunchResult::Pending);
    dw.load();
    w.Image1[1].click();
    w.Label1[0].click(); // the user goes on while the desktop thinks
    w.Label1[0].click();
    w.lstList.setListIndex(1);
    w.lstList.dblClick();
    ASSERT_EQ(launches().size(), 2u);
    ASSERT_EQ(w.SongListSorted, -1);
    const auto songs = w.lstList.items();

    // The answers come in from the launcher's side and wait for the window's thread.
    dw.launcher.answerPending(false);
    // Both launches have now been answered, but the list stays unchanged until the window runs its
    // waiting events. This keeps window changes on the window's own thread.
    EXPECT_EQ(w.lstList.items(), songs);
    // Shown by hand so that the arriving notice has a box to hide.
    w.RTFBox1.setVisible(true);
    // Returns how many events ran. The album's notice comes first and is overwritten by the
    // song's.
    EXPECT_EQ(w.postedEvents()->runWaiting(), 2u);
    // The later of the two notices stands, naming its own file; the cycle goes on.
    const std::vector<std::string> notice = {"No program could open", "02 Second.mp3",
                                             "on this computer."};
    EXPECT_EQ(w.lstList.items(), notice);
    EXPECT_TRUE(w.lstList.visible());
    EXPECT_FALSE(w.RTFBox1.visible());
    EXPECT_EQ(w.OpenTile, 0);
    EXPECT_EQ(w.SongListSorted, -1);

    // Something opened the file in the end: nothing to say.
    w.Image1[2].click();
    dw.launcher.answerPending(true);
    // A successful answer posts no event at all, so the earlier notice stays on screen.
    EXPECT_EQ(w.postedEvents()->runWaiting(), 0u);
    EXPECT_EQ(w.lstList.items(), notice);
}

} // namespace
} // namespace tb
