/*
 * Checks how the popups of the loaded window are closed: by Esc, by a press on the background and
 * by a click on the box. The fixture writes the example disc and loads it, and openEverything()
 * brings up the popups before a test closes them. Most checks compare whole WindowState snapshots,
 * so a side effect on another part of the recorded state fails as well.
 */
#include "DiscWindow.h"
#include "WindowState.h"

#include <gtest/gtest.h>
#include <string>

namespace tb {
namespace {

using testing::DiscWindow;
using testing::TempDir;
using testing::WindowState;

constexpr Colour ButtonText{0x80000012};
// Marks the caption whose list is open; closing the list gives the caption ButtonText back.
constexpr Colour Red{0x000000FF};

class DismissalTest : public ::testing::Test {
protected:
    DismissalTest() {
        testing::writeExampleDisc(disc);
        dw.load();
    }

    // Every popup open: the credit, a swallowed click pending, the list of tile 0, the box.
    void openEverything() {
        w.Label3.dblClick();
        w.Image1[2].mouseDown(buttons::Right); // CLASSIC has no notes: only SkipClick is set
        w.Label1[0].click();
        w.RTFBox1.setVisible(true);
        // A failed ASSERT in a helper leaves only the helper, so the calling test still runs on.
        ASSERT_EQ(w.OpenTile, 0);
        ASSERT_EQ(w.SkipClick, -1);
        ASSERT_EQ(w.Label1[0].foreColor(), Red);
    }

    TempDir disc;
    // Built from the path of disc, so disc has to be declared first.
    DiscWindow dw{disc};
    frmMP3& w = dw.w;
};

// Esc in the list or the box closes every popup, and so it does wherever the focus is: on the
// button or in the key box too.
class EscTest : public DismissalTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The parameter must be the name of a control on the form, since the result is dereferenced
    // unchecked.
    Control& target() { return *w.findControl(GetParam()); }
};

TEST_P(EscTest, ClosesEveryPopupAndResetsTheCycle) {
    openEverything();
    // A second click on the caption of the open list sorts it and does not open it anew.
    w.Label1[0].click(); // sorted
    ASSERT_EQ(w.SongListSorted, -1);
    // Shown once more, so that the box is open when Esc arrives whatever the caption click did to
    // it.
    w.RTFBox1.setVisible(true);
    target().mouseDown(buttons::Left);
    ASSERT_TRUE(target().hasFocus());
    // These are copies, so they keep the old contents for the comparison after Esc.
    const auto itemsBefore = w.lstList.items();
    const auto songsBefore = w.Songs;
    const std::string creditBefore = w.Label4.caption();

    target().keyPress(KeyEscape);

    EXPECT_FALSE(w.RTFBox1.visible());
    EXPECT_FALSE(w.lstList.visible());
    EXPECT_FALSE(w.Label4.visible());
    EXPECT_FALSE(w.txtText1.visible());
    EXPECT_EQ(w.Label1[0].foreColor(), ButtonText);
    EXPECT_EQ(w.OpenTile, -1);
    EXPECT_EQ(w.SongListSorted, 0);
    // Left as they were.
    EXPECT_EQ(w.SkipClick, -1);
    EXPECT_EQ(w.lstList.items(), itemsBefore);
    EXPECT_EQ(w.Songs, songsBefore);
    EXPECT_EQ(w.Label4.caption(), creditBefore);

    // The next caption click starts a fresh list, in file order.
    w.Label1[0].click();
    EXPECT_EQ(w.OpenTile, 0);
    EXPECT_EQ(w.SongListSorted, 0);
}

TEST_P(EscTest, OtherKeysChangeNothing) {
    openEverything();
    target().mouseDown(buttons::Left);
    const WindowState before(w);
    // 26 and 28 are the neighbours of 27, the character code of Esc, and 0x20AC does not fit in
    // one byte.
    for (int key : {13, 32, 65, 26, 28, 127, 0x20AC}) {
        target().keyPress(key);
        EXPECT_EQ(WindowState(w), before) << "key " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, EscTest, ::testing::Values("lstList", "RTFBox1", "Help", "txtText1"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(DismissalTest, EscWithNothingOpen) {
    const WindowState before(w);
    // After loading, OpenTile is -1, so Esc has no caption to restore and must leave the tiles
    // alone.
    w.lstList.keyPress(KeyEscape);
    EXPECT_EQ(WindowState(w), before);
    for (int i = 0; i < 24; ++i) {
        EXPECT_EQ(w.Label1[i].foreColor(), ButtonText) << i;
    }
}

TEST_F(DismissalTest, EscAfterHelpHidTheListRestoresTheCaption) {
    disc.write("HELP.RTF", "{\\rtf1 Help}");
    w.Label1[4].click();
    w.Help.click();
    ASSERT_FALSE(w.lstList.visible());
    ASSERT_EQ(w.Label1[4].foreColor(), Red); // hidden, not closed
    // The list is hidden, so the key goes to the box, and Esc there has to finish closing the list
    // as well.
    w.RTFBox1.mouseDown(buttons::Left);
    w.RTFBox1.keyPress(KeyEscape);
    EXPECT_EQ(w.Label1[4].foreColor(), ButtonText);
    EXPECT_EQ(w.OpenTile, -1);
    EXPECT_EQ(w.SongListSorted, 0);
}

TEST_F(DismissalTest, PressOnTheBackgroundHidesOnlyTheBoxWithAnyButton) {
    for (int button : {buttons::Left, buttons::Right, buttons::Middle}) {
        SCOPED_TRACE("button " + std::to_string(button));
        openEverything();
        WindowState expected(w);
        // A snapshot with one field changed: a press that alters anything else in the snapshot
        // fails too.
        expected.box = false;
        w.mouseDown(button, 1, 500, 500);
        EXPECT_EQ(WindowState(w), expected);
        // Closes everything for the next round. With the list still open, the caption click in
        // openEverything() would sort it instead of opening it.
        w.lstList.keyPress(KeyEscape);
    }
}

TEST_F(DismissalTest, ClickOnTheBoxHidesOnlyTheBox) {
    openEverything();
    WindowState expected(w);
    expected.box = false;
    w.RTFBox1.mouseDown(buttons::Left);
    w.RTFBox1.click();
    EXPECT_EQ(WindowState(w), expected);
}

} // namespace
} // namespace tb
