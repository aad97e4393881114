/*
 * Checks how the keyboard moves over a grid of tiles and the controls beside it, and what a key
 * press sets off there. TileForm describes its grid through keyboardLayout(), and moveFocus,
 * pressKey and focusStop are then called with the form and a current stop, where null means
 * nowhere yet. Moves are judged by the returned control. Presses are judged by the log that the
 * form's handlers fill, so both the events and their order count.
 */
#include "forms/KeyboardNavigation.h"

#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Image.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "support/RowName.h"

#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tb {
namespace {

using Key = NavigationKey;

// Five tiles in three columns with the second one hidden, as an empty catalogue line leaves it:
//
//   t0  --  t2
//   t3  t4
//
// then a help button and a list that is hidden until shown. Every event is written down.
class TileForm : public Form {
public:
    // The handlers keep this and their index, so they write to the log of the very form they were
    // set on; a copy of the form would still log to the first one.
    TileForm() : Form("tiles") {
        for (int i = 0; i < 5; ++i) {
            covers[static_cast<std::size_t>(i)].onMouseDown = [this, i](int b, int, double,
                                                                        double) {
                log.push_back("cover" + std::to_string(i) + " down " + std::to_string(b));
            };
            covers[static_cast<std::size_t>(i)].onClick = [this, i] {
                log.push_back("cover" + std::to_string(i) + " click");
            };
            captions[static_cast<std::size_t>(i)].onClick = [this, i] {
                log.push_back("caption" + std::to_string(i) + " click");
            };
        }
        covers[1].setVisible(false);
        captions[1].setVisible(false);
        help.onClick = [this] { log.push_back("help click"); };
        list.onDblClick = [this] { log.push_back("list dblclick"); };
        list.setVisible(false);
    }

    // Tiles fill the rows from the left: tile 4 gets row 4 / 3 = 1 and column 4 % 3 = 1. The
    // hidden tile 1 is listed too, so passing over hidden stops is left to the navigation. The
    // order of controls is the order in which Tab reaches them after the tiles.
    KeyboardLayout keyboardLayout() override {
        KeyboardLayout layout;
        for (int i = 0; i < 5; ++i) {
            const auto n = static_cast<std::size_t>(i);
            layout.tiles.push_back({&covers[n], &captions[n], i / 3, i % 3});
        }
        layout.controls = {&help, &list};
        layout.help = &help;
        return layout;
    }

    // The Form base is complete before these members are built, so each may take *this as its
    // form.
    std::array<Image, 5> covers{Image(*this, "c0"), Image(*this, "c1"), Image(*this, "c2"),
                                Image(*this, "c3"), Image(*this, "c4")};
    std::array<Label, 5> captions{Label(*this, "l0"), Label(*this, "l1"), Label(*this, "l2"),
                                  Label(*this, "l3"), Label(*this, "l4")};
    CommandButton help{*this, "help"};
    ListBox list{*this, "list"};
    std::vector<std::string> log;
};

class KeyboardNavigationTest : public ::testing::Test {
protected:
    Control* cover(int i) { return &form.covers[static_cast<std::size_t>(i)]; }
    Control* caption(int i) { return &form.captions[static_cast<std::size_t>(i)]; }

    TileForm form;
};

TEST_F(KeyboardNavigationTest, TabGoesRoundTilesCoverThenCaptionThenTheControls) {
    const std::vector<Control*> ring = {cover(0),   caption(0), cover(2),   caption(2), cover(3),
                                        caption(3), cover(4),   caption(4), &form.help};
    EXPECT_EQ(keyboardStops(form), ring);
    std::vector<Control*> forward;
    Control* at = nullptr;
    // One step more than the ring has stops: nine steps visit them all, and the tenth must come
    // back to the first. Starting from null, the first step lands on cover 0.
    for (std::size_t i = 0; i <= ring.size(); ++i) {
        at = moveFocus(form, at, Key::Next);
        forward.push_back(at);
    }
    std::vector<Control*> expected = ring;
    expected.push_back(ring.front()); // round again
    EXPECT_EQ(forward, expected);
    // With no current stop, going backwards starts at the end of the ring, the same place that
    // going back from the first stop leads to.
    EXPECT_EQ(moveFocus(form, nullptr, Key::Previous), &form.help);
    EXPECT_EQ(moveFocus(form, cover(0), Key::Previous), &form.help);

    // A shown list joins the ring after the button.
    form.list.setVisible(true);
    EXPECT_EQ(moveFocus(form, &form.help, Key::Next), &form.list);
    EXPECT_EQ(moveFocus(form, &form.list, Key::Next), cover(0));
}

// One move: a starting stop, a key and the stop to be returned. A negative toTile expects null,
// and toCaption then counts for nothing.
struct GridMove {
    const char* name;
    int fromTile;
    bool fromCaption;
    Key key;
    int toTile; // -1: the keyboard does not move
    bool toCaption;
};
using testing::PrintTo;

// Taking over the fixture gives each row a fresh TileForm with tile 1 hidden.
class GridMoveTest : public KeyboardNavigationTest,
                     public ::testing::WithParamInterface<GridMove> {};

TEST_P(GridMoveTest, ArrowsMoveWithinTheGrid) {
    const GridMove& m = GetParam();
    Control* from = m.fromCaption ? caption(m.fromTile) : cover(m.fromTile);
    Control* expected =
        m.toTile < 0 ? nullptr : (m.toCaption ? caption(m.toTile) : cover(m.toTile));
    EXPECT_EQ(moveFocus(form, from, m.key), expected);
}

// Down from caption 2, in column 2, finds only columns 0 and 1 in the last row and takes the
// nearer, tile 4. Up from cover 4, in column 1, finds tile 1 hidden and tiles 0 and 2 equally
// near; the left one wins, and its caption is the stop just above. Home from caption 4 gives
// caption 0, as it keeps to captions.
INSTANTIATE_TEST_SUITE_P(
    Moves, GridMoveTest,
    ::testing::Values(GridMove{"RightSkipsTheHiddenTile", 0, false, Key::Right, 2, false},
                      GridMove{"RightKeepsToCaptions", 3, true, Key::Right, 4, true},
                      GridMove{"RightStopsAtTheRowsEnd", 2, false, Key::Right, -1, false},
                      GridMove{"LeftStopsAtTheRowsStart", 3, false, Key::Left, -1, false},
                      GridMove{"DownFromACoverIsItsCaption", 0, false, Key::Down, 0, true},
                      GridMove{"DownFromACaptionIsTheCoverBelow", 0, true, Key::Down, 3, false},
                      GridMove{"DownGoesToTheNearestColumn", 2, true, Key::Down, 4, false},
                      GridMove{"DownStopsAtTheLastRow", 4, true, Key::Down, -1, false},
                      GridMove{"UpFromACaptionIsItsCover", 4, true, Key::Up, 4, false},
                      GridMove{"UpTakesTheLeftOfTwoAsNear", 4, false, Key::Up, 0, true},
                      GridMove{"UpStopsAtTheFirstRow", 2, false, Key::Up, -1, false},
                      GridMove{"HomeIsTheFirstTile", 4, true, Key::Home, 0, true},
                      GridMove{"EndIsTheLastTile", 0, false, Key::End, 4, false},
                      GridMove{"HomeOnTheFirstTileStays", 0, false, Key::Home, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyboardNavigationTest, ArrowsDoNothingOutsideTheGrid) {
    EXPECT_EQ(moveFocus(form, &form.help, Key::Down), nullptr);
    EXPECT_EQ(moveFocus(form, nullptr, Key::Right), nullptr);
}

TEST_F(KeyboardNavigationTest, KeysPressWhatTheMouseWouldClick) {
    // The stop may be null. The events are compared as a whole, so an additional or reordered
    // event fails the row as well.
    struct Press {
        Control* at;
        Key key;
        bool pressed;
        std::vector<std::string> events;
    };
    form.list.setVisible(true);
    const Press presses[] = {
        {cover(2), Key::Enter, true, {"cover2 down 1", "cover2 click"}},
        {cover(2), Key::Space, true, {"cover2 down 1", "cover2 click"}},
        {caption(3), Key::Enter, true, {"caption3 click"}},
        // The right press comes with its release, whose click the window swallows.
        {caption(3), Key::Menu, true, {"cover3 down 2", "cover3 click"}},
        {&form.help, Key::Space, true, {"help click"}},
        {&form.list, Key::Enter, true, {"list dblclick"}},
        {&form.list, Key::Space, false, {}},
        {&form.list, Key::Menu, false, {}},
        {nullptr, Key::Help, true, {"help click"}},
        {cover(0), Key::Help, true, {"help click"}},
        {nullptr, Key::Enter, false, {}},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.at != nullptr ? p.at->name() : "nowhere");
        // All rows share one form, so the log has to be emptied or a row would also see the events
        // before it.
        form.log.clear();
        EXPECT_EQ(pressKey(form, p.at, p.key), p.pressed);
        EXPECT_EQ(form.log, p.events);
    }
    // The help key works from any stop, but only while its button is visible.
    form.help.setVisible(false);
    EXPECT_FALSE(pressKey(form, nullptr, Key::Help));
}

TEST_F(KeyboardNavigationTest, ATileTakesTheKeyboardFromTheControls) {
    form.list.setVisible(true);
    focusStop(form, form.list);
    EXPECT_EQ(form.focusedControl(), &form.list);
    // A caption is a Label, which holds no focus of its own, so the form must give up the focus of
    // the list; otherwise two places would seem to have the keyboard.
    focusStop(form, *caption(0));
    EXPECT_EQ(form.focusedControl(), nullptr);
    focusStop(form, form.help);
    EXPECT_EQ(form.focusedControl(), &form.help);
}

} // namespace
} // namespace tb
