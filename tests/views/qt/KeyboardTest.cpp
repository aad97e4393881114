// The keyboard alone in the Qt view, with real key events through the window, and what a screen
// reader finds through Qt's accessibility interfaces.
#define QTEST_QPA_MOUSE_HANDLING
#include "app/frmMP3.h"
#include "support/BmpFile.h"
#include "support/MemoryFileSystem.h"
#include "system/RecordingLauncher.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QImage>
#include <QListView>
#include <QTest>
#include <QTextEdit>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace tb {
namespace {

// Three albums in two columns; the first has notes and three songs out of order.
std::unique_ptr<MemoryFileSystem> keysDisc() {
    auto fs = std::make_unique<MemoryFileSystem>("C:\\KEYS");
    // The title comes first, then the number of columns, then one line per album with the base
    // name of its files and its caption.
    fs->addFile("C:\\KEYS\\Tunebank.ini",
                "Keys\r\n2\r\nAURORA;Aurora Fields\r\nNIGHT;Night Train\r\nSEA;Sea Songs\r\n");
    for (const char* name : {"AURORA", "NIGHT", "SEA"}) {
        fs->addFile(std::string("C:\\KEYS\\") + name + ".BMP", testing::bmpFile(64, 64));
    }
    // The order c, a, b lets a test tell the file's order from the sorted one.
    fs->addFile("C:\\KEYS\\AURORA.M3U", "A\\c.mp3\r\nA\\a.mp3\r\nA\\b.mp3\r\n");
    fs->addFile("C:\\KEYS\\NIGHT.M3U", "N\\night.mp3\r\n");
    fs->addFile("C:\\KEYS\\SEA.M3U", "S\\sea.mp3\r\n");
    fs->addFile("C:\\KEYS\\AURORA.TXT", "Aurora notes\r\n");
    fs->addFile("C:\\KEYS\\HELP.RTF", "{\\rtf1 Help page}");
    return fs;
}

class KeyboardTest : public ::testing::Test {
protected:
    // Qt reports no focus widget while none of the program's windows is active, so the tests wait
    // for activation. A failed assertion here keeps the test body from running.
    void SetUp() override {
        view.load();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    QWidget* widget(const Control& c) { return view.ensureWidget(c); }
    static QWidget* focused() { return QApplication::focusWidget(); }
    // A key goes to the window that has the keyboard: the menu's, or a popup's of its own.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // Pending events run first, so that a popup just opened or closed is settled before the
        // target is chosen; those after the key run so that the caller sees its effect.
        QApplication::processEvents();
        QWindow* to = QGuiApplication::focusWindow();
        // Without a focused window the key goes to the view's own.
        QTest::keyClick(to != nullptr ? to : view.windowHandle(), key, modifiers);
        QApplication::processEvents();
    }
    void tabTo(const Control& stop) {
        // Presses nothing if the stop already has the keyboard, and gives up after 20 tabs, so a
        // stop missing from the ring fails the test instead of hanging it.
        for (int i = 0; i < 20 && focused() != widget(stop); ++i) {
            press(Qt::Key_Tab);
        }
        ASSERT_EQ(focused(), widget(stop)) << stop.displayName();
    }
    QAccessibleInterface* accessible(const Control& c) {
        return QAccessible::queryAccessibleInterface(widget(c));
    }

    // The order of these members matters: the pictures, the window and the view are built from the
    // ones declared above them, and C++ destroys them in reverse.
    std::unique_ptr<MemoryFileSystem> fs = keysDisc();
    RecordingLauncher launcher;
    QtPictureLoader pictures{*fs};
    frmMP3 window{*fs, launcher, pictures, [](const std::string&) {}};
    QtFormView view{window};
};

TEST_F(KeyboardTest, TabVisitsEachCoverAndCaptionThenHelpAndBack) {
    // The keyboard starts on the last stop of the ring, so the first Tab below also tests the step
    // from the end to the beginning.
    ASSERT_EQ(focused(), widget(window.Help));
    // Each cover is followed by its own caption, album by album, which differs from the order of
    // the rows on the screen.
    const std::vector<const Control*> ring = {
        &window.Image1[0], &window.Label1[0], &window.Image1[1], &window.Label1[1],
        &window.Image1[2], &window.Label1[2], &window.Help,
    };
    for (const Control* stop : ring) {
        press(Qt::Key_Tab);
        EXPECT_EQ(focused(), widget(*stop)) << stop->displayName();
    }
    // Skips the last stop, where the forward round ended, so the first step back has to reach the
    // third caption.
    for (auto it = ring.rbegin() + 1; it != ring.rend(); ++it) {
        press(Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), widget(**it)) << (*it)->displayName();
    }
    // A tile holds the keyboard outside the engine's focus.
    EXPECT_EQ(window.focusedControl(), nullptr);
}

// Covers and captions are rows of their own here: covers 0 and 1, captions 0 and 1, then cover 2
// and caption 2.
TEST_F(KeyboardTest, ArrowsMoveAcrossAndDownTheGrid) {
    tabTo(window.Image1[0]);
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), widget(window.Image1[1]));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), widget(window.Label1[1]));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), widget(window.Image1[2])); // the next row has the first column only
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), widget(window.Image1[2])); // the row ends here
    // Up goes by the column of the tile it leaves, so it reaches caption 0 and not caption 1,
    // where the keyboard came from.
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), widget(window.Label1[0]));
}

TEST_F(KeyboardTest, EnterOnACoverPlaysTheAlbumAndTheKeyboardStaysThere) {
    tabTo(window.Image1[1]);
    press(Qt::Key_Return);
    // An assertion, not an expectation, because the next line indexes the first launch.
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\KEYS\\NIGHT.M3U");
    EXPECT_EQ(focused(), widget(window.Image1[1]));
    // A held key plays once: its repeats press nothing.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
    // Built and sent by hand because the last argument marks it as an automatic repeat, which the
    // key clicks of the helper are not. It is delivered before the call returns, so the count can
    // be checked at once.
    QApplication::sendEvent(focused(), &repeat);
    EXPECT_EQ(launcher.launches().size(), 1u);
}

// Each press moves the caption one step on: closed, open in the file's order, sorted, closed
// again. Space and Return do the same, so the test mixes them.
TEST_F(KeyboardTest, KeysOnACaptionShowSortAndCloseItsList) {
    tabTo(window.Label1[0]);
    press(Qt::Key_Space);
    EXPECT_TRUE(window.lstList.visible());
    EXPECT_EQ(window.lstList.items(), (std::vector<std::string>{"c", "a", "b"}));
    press(Qt::Key_Return);
    EXPECT_EQ(window.lstList.items(), (std::vector<std::string>{"a", "b", "c"}));
    press(Qt::Key_Space);
    EXPECT_FALSE(window.lstList.visible());
    // No caption is open at -1; otherwise this is the index of the open one, counted from 0.
    EXPECT_EQ(window.OpenTile, -1);
    EXPECT_EQ(focused(), widget(window.Label1[0]));
}

TEST_F(KeyboardTest, ArrowsAndEnterInTheListPlayTheSelectedSong) {
    tabTo(window.Label1[0]);
    press(Qt::Key_Return);
    // The open list follows "?" in the ring.
    tabTo(window.lstList);
    // Unlike a tile, the list is also the focused control for the window's own logic.
    EXPECT_EQ(window.focusedControl(), &window.lstList);
    press(Qt::Key_Down);
    // The first Down selects the first song and does not skip it.
    EXPECT_EQ(window.lstList.listIndex(), 0);
    press(Qt::Key_Down);
    EXPECT_EQ(window.lstList.listIndex(), 1);
    press(Qt::Key_Enter);
    ASSERT_EQ(launcher.launches().size(), 1u);
    // The list is unsorted, so index 1 is the playlist's second entry, and its relative path is
    // joined to the disc's folder.
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\KEYS\\A\\a.mp3");
    EXPECT_TRUE(window.lstList.visible());
    // Esc does what it did: the list closes and its caption is no longer open.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window.lstList.visible());
    EXPECT_EQ(window.OpenTile, -1);
}

TEST_F(KeyboardTest, MenuKeyShowsTheNotesAndSwallowsOnlyItsOwnClick) {
    // The second pass starts from what the first left behind, so it also shows that Escape closed
    // the notes fully.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Menu, Qt::NoModifier}, std::pair{Qt::Key_F10, Qt::ShiftModifier}}) {
        SCOPED_TRACE(key);
        tabTo(window.Label1[0]);
        press(key, modifiers);
        auto* box = qobject_cast<QTextEdit*>(widget(window.RTFBox1));
        ASSERT_TRUE(box->isVisible());
        EXPECT_EQ(box->toPlainText(), "Aurora notes");
        EXPECT_EQ(focused(), box); // as the right press gives it the focus, so Esc closes it
        press(Qt::Key_Escape);
        EXPECT_FALSE(box->isVisible());
    }
    EXPECT_TRUE(launcher.launches().empty());
    // Opening the notes may suppress one click, its own. If that were still pending here, this
    // first Return would be lost and nothing would play.
    tabTo(window.Image1[0]);
    press(Qt::Key_Return);
    EXPECT_EQ(launcher.launches().size(), 1u);
}

TEST_F(KeyboardTest, F1ShowsHelpWhereverTheKeyboardIs) {
    tabTo(window.Label1[1]);
    press(Qt::Key_F1);
    auto* box = qobject_cast<QTextEdit*>(widget(window.RTFBox1));
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->toPlainText(), "Help page");
    // Because the focus stays on the caption, the Escape below goes to the tile and not to the
    // text box, which therefore stays open.
    EXPECT_EQ(focused(), widget(window.Label1[1])); // help moves no focus
    // Escape on a tile does nothing, as on "?".
    press(Qt::Key_Escape);
    EXPECT_TRUE(box->isVisible());
}

TEST_F(KeyboardTest, MouseClicksLeaveTheKeyboardWhereItIs) {
    tabTo(window.Label1[1]);
    // A widget's geometry is in its parent's coordinates, so this point is right for the view as
    // long as the covers lie directly in it.
    QTest::mouseClick(&view, Qt::LeftButton, {}, widget(window.Image1[0])->geometry().center());
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\KEYS\\AURORA.M3U");
    // The click is on another tile than the focused one, so a focus moved by the mouse would show
    // here.
    EXPECT_EQ(focused(), widget(window.Label1[1]));
}

TEST_F(KeyboardTest, FocusFrameShowsOnTheTileThatHoldsTheKeyboard) {
    const QColor highlight = view.palette().color(QPalette::Highlight);
    // Reads the second pixel row from the top and asks for the highlight colour across the full
    // width, so a few pixels of that colour in a picture do not pass for a frame.
    const auto framed = [&](const Control& c) {
        const QImage image = widget(c)->grab().toImage();
        int n = 0;
        for (int x = 0; x < image.width(); ++x) {
            n += image.pixelColor(x, 1) == highlight ? 1 : 0;
        }
        return n == image.width();
    };
    EXPECT_FALSE(framed(window.Image1[0]));
    EXPECT_FALSE(framed(window.Label1[0]));
    tabTo(window.Image1[0]);
    EXPECT_TRUE(framed(window.Image1[0]));
    // Moving on has to redraw both tiles: the old one loses its frame and the new one gains it.
    press(Qt::Key_Down);
    EXPECT_FALSE(framed(window.Image1[0]));
    EXPECT_TRUE(framed(window.Label1[0]));
}

TEST_F(KeyboardTest, ScreenReaderNamesAndRoles) {
    struct Expect {
        const Control* control;
        QAccessible::Role role;
        const char* name;
    };
    // Cover and caption carry the same album name, so the words after it tell a listener what a
    // press will do.
    const Expect expected[] = {
        {&window.Image1[0], QAccessible::Button, "Aurora Fields, play album"},
        {&window.Label1[0], QAccessible::Button, "Aurora Fields, song list"},
        {&window.Image1[2], QAccessible::Button, "Sea Songs, play album"},
        {&window.Help, QAccessible::Button, "Help"},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.control->displayName());
        QAccessibleInterface* a = accessible(*e.control);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->role(), e.role);
        EXPECT_EQ(a->text(QAccessible::Name), e.name);
    }
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&view)->role(), QAccessible::Window);
    EXPECT_TRUE(accessible(window.Image1[0])->state().focusable);

    // The list takes its name and entries from the album that is open, so it has to be opened
    // before it is queried.
    view.runEvent([&] { window.Label1_Click(0); });
    QAccessibleInterface* list = accessible(window.lstList);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(list->text(QAccessible::Name), "Aurora Fields, songs");
    // Has to hold before the first child is used below.
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), "c");

    // Notes and help share one text box, so its name has to change with what it shows.
    view.press(window.Image1[0], NavigationKey::Menu);
    EXPECT_EQ(accessible(window.RTFBox1)->text(QAccessible::Name), "Aurora Fields, notes");
    view.press(window.Image1[0], NavigationKey::Help);
    EXPECT_EQ(accessible(window.RTFBox1)->text(QAccessible::Name), "Help page");
}

TEST_F(KeyboardTest, ScreenReaderPressPlaysAndItsMenuActionShowsTheNotes) {
    QAccessibleActionInterface* cover = accessible(window.Image1[0])->actionInterface();
    ASSERT_NE(cover, nullptr);
    // Has the effect of the menu key: the notes appear and nothing plays.
    cover->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(window.RTFBox1.visible());
    EXPECT_TRUE(launcher.launches().empty());
    // The notes are still open here, and the press has to play the album all the same.
    cover->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\KEYS\\AURORA.M3U");
    accessible(window.Label1[2])
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(window.OpenTile, 2);
}

} // namespace
} // namespace tb
