/*
 * Checks which control of a form holds the focus after setFocus, mouse presses and changes of
 * visibility. The fixture leaves only the button visible among the focusable controls, so each
 * test shows what it needs, acts, and reads focusedControl() or hasFocus(). Two tests send keys
 * instead, and look at which handlers run and what value keyPress returns.
 */
#include "forms/CommandButton.h"
#include "forms/Form.h"
#include "forms/Label.h"
#include "forms/ListBox.h"
#include "forms/RichTextBox.h"
#include "forms/TextBox.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// The window's four focusable controls, created in another order than their tab order.
class FormFocusTest : public ::testing::Test {
protected:
    // Tab order becomes list 20, box 35, help 36, text 38, while creation order is text, help,
    // box, list. A form that went by creation order would give other answers below.
    FormFocusTest() {
        text.setTabIndex(38);
        help.setTabIndex(36);
        box.setTabIndex(35);
        list.setTabIndex(20);
        text.setVisible(false);
        box.setVisible(false);
        list.setVisible(false);
    }

    Form form{"frmMP3"};
    TextBox text{form, "txtText1"};
    CommandButton help{form, "Help"};
    RichTextBox box{form, "RTFBox1"};
    ListBox list{form, "lstList"};
    Label label{form, "Label3"};
};

TEST_F(FormFocusTest, WindowFocusGoesToFirstVisibleInTabOrder) {
    form.setFocus();
    EXPECT_EQ(form.focusedControl(), &help);

    Form other("other");
    TextBox t(other, "t");
    ListBox l(other, "l");
    t.setTabIndex(38);
    l.setTabIndex(20);
    other.setFocus();
    EXPECT_EQ(other.focusedControl(), &l); // tab order, not creation order
}

TEST_F(FormFocusTest, HiddenControlsAndLabelsTakeNoFocus) {
    box.setFocus();
    EXPECT_EQ(form.focusedControl(), nullptr);
    label.setFocus();
    label.mouseDown(1);
    EXPECT_EQ(form.focusedControl(), nullptr);
    list.setVisible(true);
    list.mouseDown(1); // a press on a windowed control focuses it
    EXPECT_TRUE(list.hasFocus());
}

TEST_F(FormFocusTest, HidingTheFocusedControlHandsFocusOnInTabOrder) {
    list.setVisible(true);
    box.setVisible(true);
    text.setVisible(true);

    // From box at 35 the focus goes up to help at 36, not back to list at 20, which comes first in
    // the order.
    box.setFocus();
    box.setVisible(false);
    EXPECT_EQ(form.focusedControl(), &help);

    help.setVisible(false);
    EXPECT_EQ(form.focusedControl(), &text);

    text.setVisible(false); // the order wraps round to the start
    EXPECT_EQ(form.focusedControl(), &list);

    list.setVisible(false); // nothing left that can take it
    EXPECT_EQ(form.focusedControl(), nullptr);
}

TEST_F(FormFocusTest, KeysReachOnlyControlsThatTakeTheFocus) {
    int listKeys = 0;
    int labelKeys = 0;
    list.onKeyPress = [&](int& key) { listKeys += key; };
    label.onKeyPress = [&](int& key) { labelKeys += key; };
    // The list is still hidden here and its handler runs all the same.
    list.keyPress(27);
    label.keyPress(27);
    EXPECT_EQ(listKeys, 27);
    EXPECT_EQ(labelKeys, 0);
}

TEST_F(FormFocusTest, AHandlersChangeToTheKeyComesBack) {
    list.onKeyPress = [](int& key) { key = 0; };
    label.onKeyPress = [](int& key) { key = 0; };
    EXPECT_EQ(list.keyPress(27), 0);
    EXPECT_EQ(label.keyPress(27), 27); // no handler ran
    EXPECT_EQ(text.keyPress(65), 65);  // none wired
}

TEST_F(FormFocusTest, HidingAnotherControlLeavesTheFocus) {
    box.setVisible(true);
    box.setFocus();
    // List comes before box in tab order, yet showing and hiding it must neither take the focus
    // nor pass it on.
    list.setVisible(true);
    list.setVisible(false);
    EXPECT_TRUE(box.hasFocus());
}

} // namespace
} // namespace tb
