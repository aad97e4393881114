/*
 * Checks the window's design values before load() has run: sizes, positions, colours, captions,
 * stacking order, focus order and event wiring. Each test gets a fresh DiscWindow from the fixture
 * and reads or drives its form through w. The layout tests compare against tables, while the later
 * ones show, click and press keys and then look at what is visible. Values that load() changes,
 * such as OpenTile and the tile positions, still have their design state here.
 */
#include "DiscWindow.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tb {
namespace {

using testing::DiscWindow;

// The window as it is created, before Form_Load.
class DesignTest : public ::testing::Test {
protected:
    // The tests here write no disc and never call load(), so the start folder is just a name and a
    // search for a playlist finds nothing.
    DiscWindow dw{"\\nowhere"};
    // Must stay below dw: members are initialised in the order of declaration, and this reference
    // is taken from dw.
    frmMP3& w = dw.w;
};

TEST_F(DesignTest, Window) {
    EXPECT_EQ(w.name(), "frmMP3");
    EXPECT_EQ(w.caption(), "Main");
    EXPECT_EQ(w.backColor(), Colour(0x00E0E0E0));
    EXPECT_EQ(w.foreColor(), Colour(0x00E0E0E0));
    // Outer size: a client area of 12075 x 8070 with the fixed frame.
    EXPECT_EQ(w.width(), 12195);
    // The frame adds 120 to the width and 405 to the height: 12075 + 120 = 12195 and 8070 + 405 =
    // 8475.
    EXPECT_EQ(w.height(), 8475);
    EXPECT_FALSE(w.maxButton());
    EXPECT_FALSE(w.visible());
    // Zero is the value before loading; after load() a window with no open list has -1 here.
    EXPECT_EQ(w.OpenTile, 0);
    EXPECT_TRUE(w.BaseDir.empty());
}

TEST_F(DesignTest, SingleControls) {
    struct Expected {
        // A reference, so that a row looks at the window's own control and not at a copy.
        const Control& control;
        double left, top, width, height;
        bool visible;
        int tabIndex;
        const char* toolTip;
    };
    for (const Expected& e : std::vector<Expected>{
             {w.txtText1, 1200, 7800, 735, 285, false, 38, ""},
             {w.Help, 6000, 0, 275, 280, true, 36, ""},
             {w.RTFBox1, 2160, 3120, 6000, 3015, false, 35, ""},
             {w.lstList, 2280, 360, 3495, 450, false, 20, "Click to play song"},
             {w.Label3, 0, 7920, 135, 135, true, 0, ""},
             {w.Label4, 120, 60, 2535, 375, false, 0, ""},
         }) {
        SCOPED_TRACE(e.control.name());
        EXPECT_EQ(e.control.left(), e.left);
        EXPECT_EQ(e.control.top(), e.top);
        EXPECT_EQ(e.control.width(), e.width);
        EXPECT_EQ(e.control.height(), e.height);
        EXPECT_EQ(e.control.visible(), e.visible);
        // A control that is not windowed skips this check, so the tab index in its row is not
        // compared.
        if (e.control.windowed()) {
            EXPECT_EQ(e.control.tabIndex(), e.tabIndex);
        }
        EXPECT_EQ(e.control.toolTipText(), e.toolTip);
    }
    EXPECT_EQ(w.txtText1.backColor(), Colour(0x00E0E0E0));
    EXPECT_EQ(w.txtText1.foreColor(), Colour(0x00E0E0E0));
    EXPECT_EQ(w.txtText1.text().size(), 6u);
    EXPECT_EQ(w.Help.caption(), "?");
    EXPECT_EQ(w.lstList.backColor(), Colour(0x00E0E0E0));
    EXPECT_TRUE(w.lstList.items().empty());
    EXPECT_EQ(w.RTFBox1.contentKind(), ContentKind::Empty);
    EXPECT_EQ(w.Label3.caption(), "");
    EXPECT_EQ(w.Label3.backStyle(), 0);
    EXPECT_EQ(w.Label3.backColor(), Colour(0x80000005));
    EXPECT_EQ(w.Label3.foreColor(), Colour(0x80000008));
    EXPECT_EQ(w.Label4.caption(), "");
    EXPECT_EQ(w.Label4.backStyle(), 0);
    EXPECT_EQ(w.Label4.foreColor(), Colour(0x80000012));
}

TEST_F(DesignTest, CoversAndCaptionsInSixColumnsOfFour) {
    // Elements 0 to 3 fill the first column from the top, 4 to 7 the second, and so on.
    const std::array<int, 6> coverLefts = {240, 2280, 4320, 6360, 8400, 10440};
    const std::array<int, 4> coverTops = {360, 2280, 4200, 6120};
    const std::array<int, 6> captionLefts = {120, 2160, 4200, 6240, 8280, 10320};
    const std::array<int, 4> captionTops = {1830, 3765, 5685, 7605};
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE("element " + std::to_string(i));
        // Four elements make a column, so the quotient is the column and the remainder the row.
        // Element 6 gives column 1 and row 2: its cover is at 2280, 4200 and its caption at 2160,
        // 5685.
        const auto c = static_cast<std::size_t>(i / 4);
        const auto r = static_cast<std::size_t>(i % 4);
        const Image& cover = w.Image1[i];
        EXPECT_EQ(cover.index(), i);
        EXPECT_EQ(cover.left(), coverLefts[c]);
        EXPECT_EQ(cover.top(), coverTops[r]);
        EXPECT_EQ(cover.width(), 975);
        // Element 0 differs from the other covers in two ways: it is 1095 high, and it has no
        // tooltip.
        EXPECT_EQ(cover.height(), i == 0 ? 1095 : 975);
        EXPECT_EQ(cover.borderStyle(), 1);
        EXPECT_EQ(cover.toolTipText(), i == 0 ? "" : "Click to Start!");
        EXPECT_TRUE(cover.visible());

        const Label& caption = w.Label1[i];
        EXPECT_EQ(caption.left(), captionLefts[c]);
        // Element 16 heads the fifth column, and its caption sits at 1800 where the other
        // first-row captions sit at 1830.
        EXPECT_EQ(caption.top(), i == 16 ? 1800 : captionTops[r]);
        EXPECT_EQ(caption.width(), 1695);
        // Two captions in the last column, in its second and third rows, are 5 higher than the
        // rest.
        EXPECT_EQ(caption.height(), (i == 21 || i == 22) ? 390 : 385);
        EXPECT_EQ(caption.caption(), "Label1");
        EXPECT_EQ(caption.alignment(), Alignment::Centre);
        EXPECT_EQ(caption.backStyle(), 0);
        EXPECT_EQ(caption.borderStyle(), 0);
        EXPECT_EQ(caption.foreColor(), Colour(0x80000012));
        EXPECT_EQ(caption.toolTipText(), "Songlist: Show, Sort, Clear");
        EXPECT_TRUE(caption.visible());
    }
}

TEST_F(DesignTest, VersionBandsLieInTheGapsBetweenTheCovers) {
    // Edges as they stand on the window: left, top, right, bottom.
    struct Band {
        const char* where;
        double left, top, right, bottom;
    };
    const std::array<Band, 10> bands = {{{"along the top", 0, 0, 11895, 240},
                                         {"below row 1", 0, 2160, 11895, 2280},
                                         {"below row 2", 0, 4080, 11895, 4200},
                                         {"below row 3", 0, 6000, 11895, 6120},
                                         {"below row 4", 1440, 7920, 12015, 8055},
                                         {"right of column 1", 1800, 0, 2175, 8040},
                                         {"right of column 2", 3840, 0, 4215, 8040},
                                         {"right of column 3", 5880, 120, 6255, 8160},
                                         {"right of column 4", 7920, 0, 8295, 8040},
                                         {"right of column 5", 9960, 0, 10335, 8040}}};
    for (int i = 0; i < 10; ++i) {
        const Band& b = bands[static_cast<std::size_t>(i)];
        SCOPED_TRACE("Label2(" + std::to_string(i) + ") " + b.where);
        const Label& band = w.Label2[i];
        EXPECT_EQ(band.left(), b.left);
        EXPECT_EQ(band.top(), b.top);
        // The table holds right and bottom edges, so the size is checked through the sum. Band 4
        // starts at 1440 and ends at 12015, which makes it 10575 wide.
        EXPECT_EQ(band.left() + band.width(), b.right);
        EXPECT_EQ(band.top() + band.height(), b.bottom);
        EXPECT_EQ(band.caption(), "");
        EXPECT_EQ(band.backStyle(), 0);
        EXPECT_TRUE(band.visible());
        // A band lies above the covers and takes the mouse: over a cover it would take its clicks.
        for (const Image& cover : w.Image1) {
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching edges count as apart: the band below row 1 ends at 2280, exactly
            // where the covers of the second row begin.
            const bool apart = band.left() + band.width() <= cover.left() ||
                               cover.left() + cover.width() <= band.left() ||
                               band.top() + band.height() <= cover.top() ||
                               cover.top() + cover.height() <= band.top();
            EXPECT_TRUE(apart) << "over cover " << cover.index();
        }
    }
}

TEST_F(DesignTest, CreationOrderIsTheStackingOrder) {
    std::vector<std::string> names;
    // Neighbours of the same name are folded into one entry, so a control array counts once. An
    // array split by another control would show its name twice and fail the comparison.
    for (const Control* c : w.controls()) {
        if (names.empty() || names.back() != c->name()) {
            names.push_back(c->name());
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"txtText1", "Help", "RTFBox1", "lstList", "Image1",
                                               "Label1", "Label2", "Label3", "Label4"}));
    // Folding the names hides how many elements an array has, so the total is checked too: 64
    // controls.
    EXPECT_EQ(w.controls().size(), 4u + 24u + 24u + 10u + 2u);
}

TEST_F(DesignTest, FocusOrderListBoxHelpText) {
    // Help is visible by design; with these three shown as well, four controls can take the focus.
    w.lstList.setVisible(true);
    w.RTFBox1.setVisible(true);
    w.txtText1.setVisible(true);
    w.setFocus();
    std::vector<const Control*> order;
    for (int n = 0; n < 4; ++n) {
        Control* focused = w.focusedControl();
        // Stops the test before a null pointer is used below, should the focus run out early.
        ASSERT_NE(focused, nullptr);
        order.push_back(focused);
        focused->setVisible(false); // the focus moves on to the next
    }
    // This is the order of the tab indices: 20 for the list, 35 for the box, 36 for the button and
    // 38 for the key box.
    EXPECT_EQ(order, (std::vector<const Control*>{&w.lstList, &w.RTFBox1, &w.Help, &w.txtText1}));
}

// One window goes through all the steps, and each step leaves the state that the next one relies
// on. Keep the order when adding a step, or set up the needed popup again first.
TEST_F(DesignTest, EventsAreWired) {
    w.RTFBox1.setVisible(true);
    w.mouseDown(buttons::Right);
    EXPECT_FALSE(w.RTFBox1.visible()); // Form_MouseDown
    w.RTFBox1.setVisible(true);
    w.RTFBox1.click();
    EXPECT_FALSE(w.RTFBox1.visible()); // RTFBox1_Click
    // Label4 is opened again before each Esc below, because a key press proves its handler only if
    // there is something for it to close.
    w.Label3.dblClick();
    EXPECT_TRUE(w.Label4.visible()); // Label3_dblClick
    w.RTFBox1.keyPress(KeyEscape);
    EXPECT_FALSE(w.Label4.visible()); // RTFBox1_KeyPress
    w.Label3.dblClick();
    w.lstList.keyPress(KeyEscape);
    EXPECT_FALSE(w.Label4.visible()); // lstList_KeyPress
    w.Image1[4].mouseDown(buttons::Right);
    EXPECT_EQ(w.SkipClick, -1); // Image1_MouseDown
    // The click after a right press uses up the pending skip, which is why SkipClick returns to 0
    // and the next step starts clean.
    w.Image1[4].click();
    EXPECT_EQ(w.SkipClick, 0); // Image1_Click
    w.Label1[4].click();
    EXPECT_EQ(w.OpenTile, -1); // Label1_Click found no playlist: a notice
    EXPECT_TRUE(w.lstList.visible());
    w.Help.click();
    EXPECT_FALSE(w.lstList.visible()); // Help_Click
    w.Label3.dblClick();
    w.Help.keyPress(KeyEscape);
    EXPECT_FALSE(w.Label4.visible()); // Help_KeyPress
    w.Label3.dblClick();
    w.txtText1.keyPress(KeyEscape);
    EXPECT_FALSE(w.Label4.visible()); // txtText1_KeyPress
    // The bands and Label4 have no handlers.
    EXPECT_FALSE(w.Label2[0].onClick);
    // An empty handler converts to false, so this shows that nothing is attached.
    EXPECT_FALSE(w.Label4.onClick);
    EXPECT_FALSE(w.Label1[0].onDblClick);
}

} // namespace
} // namespace tb
