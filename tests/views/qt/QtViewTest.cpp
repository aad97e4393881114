// The Qt view driven by real Qt mouse and key events, delivered through the window as the
// platform delivers them, so that hit testing, stacking and focus are Qt's own.
#define QTEST_QPA_MOUSE_HANDLING
#include "app/frmMP3.h"
#include "forms/Units.h"
#include "support/BmpFile.h"
#include "support/MemoryFileSystem.h"
#include "support/TempDir.h"
#include "system/NativeLauncher.h"
#include "system/RecordingLauncher.h"
#include "views/qt/CaptionLayout.h"
#include "views/qt/QtColours.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QWindow>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace tb {
namespace {

std::string pngBytes(int size, QColor colour) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Three albums in two columns: rock with notes as RTF, jazz with notes as text and an access key in
// its title, and a folk album whose cover is not a picture.
std::unique_ptr<MemoryFileSystem> testDisc() {
    // The catalogue's lines are the disc title, the column request and then one album each, with
    // its file stem and title. The stem ties an album to its files, and the albums' order gives
    // the index in Image1 and Label1: 0 is ROCK, 1 JAZZ, 2 FOLK.
    auto fs = std::make_unique<MemoryFileSystem>("C:\\DISC");
    fs->addFile("C:\\DISC\\Tunebank.ini", "Test Disc\r\n2\r\nROCK;Rock Album\r\n"
                                          "JAZZ;Jazz &Album;B\r\nFOLK;Folk Songs\r\n");
    fs->addFile("C:\\DISC\\ROCK.BMP", testing::bmpFile(64, 64));
    fs->addFile("C:\\DISC\\ROCK.M3U", "ROCK\\01 First.mp3\r\nROCK\\02 Second.mp3\r\n");
    // Bold, blue and \fs40, which is 20 points as RTF counts in half points. The test of plain
    // notes after rich ones needs a format this far from the default.
    fs->addFile("C:\\DISC\\ROCK.RTF", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
                                      "{\\colortbl;\\red0\\green0\\blue255;}"
                                      "\\f0\\cf1\\b\\fs40 Rock notes\\par}");
    // PNG bytes under a .BMP name, and 48 pixels where ROCK has 64, so that a cover shown at the
    // wrong size is noticed.
    fs->addFile("C:\\DISC\\JAZZ.BMP", pngBytes(48, Qt::blue));
    fs->addFile("C:\\DISC\\JAZZ.M3U", "JAZZ\\Blue.mp3\r\n");
    fs->addFile("C:\\DISC\\JAZZ.TXT", "Jazz notes\r\n");
    fs->addFile("C:\\DISC\\FOLK.BMP", "this is not a picture");
    fs->addFile("C:\\DISC\\FOLK.M3U", "FOLK\\Song.mp3\r\n");
    fs->addFile("C:\\DISC\\HELP.RTF", "{\\rtf1 Help page}");
    return fs;
}

class QtViewTest : public ::testing::Test {
protected:
    // Loads the view and waits until its window is active, because key events and focus checks
    // need an active window. A failed wait ends the set-up and the test body is then not run.
    void SetUp() override {
        view.load();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    // Makes the widget if the control has none yet. The popup boxes get theirs late, and tests ask
    // for them before they are shown.
    QWidget* widget(const Control& c) { return view.ensureWidget(c); }
    // geometry() is relative to the parent, so this is a point of the window only while the widget
    // lies inside it. A popup that is a window of its own has screen coordinates instead.
    QPoint centreOf(const Control& c) { return widget(c)->geometry().center(); }

    // Press and release one button at a point of the window, as a user does.
    void clickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // The click is aimed at the window, and the widget under the point is left for Qt to find.
        // Qt reads a null point as the middle of the widget, so (0, 0) itself cannot be clicked
        // this way.
        QTest::mouseClick(&view, button, {}, at);
    }
    void clickOn(const Control& c, Qt::MouseButton button = Qt::LeftButton) {
        clickAt(centreOf(c), button);
    }
    // A key goes to the window that has the keyboard: the menu's, or a popup's of its own.
    void typeKey(Qt::Key key) {
        // Events still waiting may move the focus to another window, so they are handled before
        // the focus window is asked for. The second call lets the effects of the key arrive before
        // the test looks.
        QApplication::processEvents();
        QWindow* to = QGuiApplication::focusWindow();
        QTest::keyClick(to != nullptr ? to : view.windowHandle(), key);
        QApplication::processEvents();
    }
    // A point of the window that no visible control covers.
    QPoint bareSpot() const {
        // Tries every third pixel from the top left, row by row. A gap narrower than that can be
        // missed.
        for (int y = 2; y < view.height(); y += 3) {
            for (int x = 2; x < view.width(); x += 3) {
                if (view.childAt(x, y) == nullptr) {
                    return {x, y};
                }
            }
        }
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded and a null point returned.
        ADD_FAILURE() << "no bare spot in the window";
        return {};
    }
    // How many pixels of a part of the window are clearly red.
    int redPixels(const QRect& area) {
        const QImage image = view.grab(area).toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Red must exceed both other channels by more than 100. Pure red gives 255 and
                // counts, any grey gives 0, and (200, 120, 80) gives 80 and does not count.
                n += c.red() - std::max(c.green(), c.blue()) > 100 ? 1 : 0;
            }
        }
        return n;
    }

    // Members are built from top to bottom and destroyed in reverse. The disc comes first because
    // pictures and window dereference fs while they are built, and the view comes last because it
    // is built on the window.
    std::unique_ptr<MemoryFileSystem> fs = testDisc();
    RecordingLauncher launcher;
    QtPictureLoader pictures{*fs};
    frmMP3 window{*fs, launcher, pictures, [](const std::string&) {}};
    QtFormView view{window};
};

TEST_F(QtViewTest, GeometryInPixelsIsTwipsOverFifteen) {
    // Rounds to the nearest pixel: 22 twips give 1.47 and so 1 pixel, 23 give 1.53 and so 2.
    const auto px = [](double twips) { return static_cast<int>(std::lround(twips / 15)); };
    for (Control* c : window.controls()) {
        SCOPED_TRACE(c->displayName());
        QRect expected(px(c->left()), px(c->top()), px(c->width()), px(c->height()));
        if (c == &window.txtText1) {
            // Its place, window height - 675, is a pixel lower than the window shows; it moves up.
            ASSERT_EQ(expected.bottom(), view.height());
            // QRect::bottom() is the last row inside the rectangle. A window of height h has rows
            // 0 to h - 1, so a bottom equal to h is one row outside, and h - 1 is the lowest place
            // that shows whole.
            expected.moveBottom(view.height() - 1);
        }
        EXPECT_EQ(widget(*c)->geometry(), expected);
        EXPECT_EQ(widget(*c)->isVisible(), c->visible());
    }
    // The client area is the outer size less the fixed frame.
    EXPECT_EQ(view.size(), QSize(px(window.width() - 120), px(window.height() - 405)));
    // A cover takes its picture's size; one that is not a picture keeps its design size.
    EXPECT_EQ(widget(window.Image1[0])->size(), QSize(64, 64));
    // This cover is PNG data in a .BMP file, so its size can come only from the decoded content.
    EXPECT_EQ(widget(window.Image1[1])->size(), QSize(48, 48));
    EXPECT_EQ(widget(window.Image1[2])->size(), QSize(65, 65));
}

TEST_F(QtViewTest, UnreadableCoverDrawsNothingInsideItsFrame) {
    QWidget* cover = widget(window.Image1[2]);
    // One pixel is left out on each side, because the frame itself is drawn there.
    const QImage image = view.grab(cover->geometry().adjusted(1, 1, -1, -1)).toImage();
    // One pixel stands for the whole background, which works because the window's ground is a
    // single colour on this disc.
    const QImage background = view.grab(QRect(bareSpot(), QSize(1, 1))).toImage();
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4) {
            ASSERT_EQ(image.pixel(x, y), background.pixel(0, 0)) << x << "," << y;
        }
    }
}

TEST_F(QtViewTest, LeftClickOnCoverStartsThePlayerWithTheAlbum) {
    clickOn(window.Image1[1]);
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].program, "C:\\DISC\\winamp\\winamp.exe");
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\DISC\\JAZZ.M3U");
}

// The right button opens the notes on the press, and the click that follows on release must not
// play the album. The left click at the end shows that the swallowing does not outlast its own
// click.
TEST_F(QtViewTest, RightPressOnCoverShowsNotesAndSwallowsItsClick) {
    clickOn(window.Image1[0], Qt::RightButton);
    EXPECT_TRUE(launcher.launches().empty());
    auto* box = qobject_cast<QTextEdit*>(widget(window.RTFBox1));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->toPlainText(), "Rock notes");
    EXPECT_EQ(QApplication::focusWidget(), box);

    clickOn(window.Image1[1], Qt::RightButton);
    EXPECT_EQ(box->toPlainText(), "Jazz notes");

    // The next left click is the user's again.
    clickOn(window.Image1[0]);
    // Still one launch in all: neither of the two right clicks before it added any.
    EXPECT_EQ(launcher.launches().size(), 1u);
}

// Shows the plain notes, then the bold blue ones, then the plain ones again. The first and last
// character formats must be equal, so a format left behind in the shared text box fails the test.
TEST_F(QtViewTest, PlainNotesLookTheSameAfterRichOnes) {
    const auto firstCharacter = [this] {
        auto* box = qobject_cast<QTextEdit*>(widget(window.RTFBox1));
        QTextCursor cursor(box->document());
        // charFormat() describes the character before the cursor, so the cursor steps past the
        // first one.
        cursor.movePosition(QTextCursor::NextCharacter);
        return cursor.charFormat();
    };
    clickOn(window.Image1[1], Qt::RightButton);
    const QTextCharFormat plain = firstCharacter();
    clickOn(window.Image1[0], Qt::RightButton);
    // Makes sure the rich notes really changed the format; without that the comparison below would
    // prove nothing.
    ASSERT_EQ(firstCharacter().fontWeight(), QFont::Bold);
    clickOn(window.Image1[1], Qt::RightButton);
    const QTextCharFormat again = firstCharacter();
    // The single properties come first so that a failure names what differs; the comparison of the
    // whole formats then covers the rest.
    EXPECT_EQ(again.fontWeight(), plain.fontWeight());
    EXPECT_EQ(again.foreground(), plain.foreground());
    EXPECT_EQ(again.fontPointSize(), plain.fontPointSize());
    EXPECT_TRUE(again == plain);
}

TEST_F(QtViewTest, HiddenBoxesGetTheirWidgetsWhenFirstShown) {
    // Searches with findChild because the fixture's widget() would create the very widgets whose
    // absence is checked.
    EXPECT_EQ(view.findChild<QTextEdit*>(), nullptr);
    EXPECT_EQ(view.findChild<QListView*>(), nullptr);
    clickOn(window.Image1[0], Qt::RightButton);
    auto* box = view.findChild<QTextEdit*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->toPlainText(), "Rock notes");
    // Opening the notes creates the notes box alone, and the list still has no widget.
    EXPECT_EQ(view.findChild<QListView*>(), nullptr);
}

// A press on the bare window hides the box. If the box is still visible after the press, the
// transparent label took it and did not let it through.
TEST_F(QtViewTest, PressesOnTransparentLabelsGoToThemNotToTheWindow) {
    struct Case {
        const char* name;
        const Control* target;
    };
    const Case cases[] = {{"Label2 band", &window.Label2[0]}, {"Label3", &window.Label3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clickOn(window.Help);
        ASSERT_TRUE(window.RTFBox1.visible());
        const QRect area = widget(*c.target)->geometry();
        QPoint at;
        // Other controls may cover parts of the label, so its area is searched for the first point
        // where Qt finds the label itself. The null point serves as "not found yet" and stops both
        // loops once it is replaced.
        for (int y = area.top(); y <= area.bottom() && at.isNull(); ++y) {
            for (int x = area.left(); x <= area.right() && at.isNull(); ++x) {
                if (view.childAt(x, y) == widget(*c.target)) {
                    at = QPoint(x, y);
                }
            }
        }
        ASSERT_FALSE(at.isNull());
        clickAt(at);
        EXPECT_TRUE(window.RTFBox1.visible());
    }
}

TEST_F(QtViewTest, BorderedCaptionIsOneLineAllRound) {
    view.runEvent([&] { window.Label1[0].setBorderStyle(1); });
    const QImage label = widget(window.Label1[0])->grab().toImage();
    const QImage background = view.grab(QRect(bareSpot(), QSize(1, 1))).toImage();
    const int ground = QColor(background.pixel(0, 0)).lightness();
    const int w = label.width();
    const int h = label.height();
    // The middle of the top, bottom, left and right side, in this order; the top one sets the
    // colour the others must match.
    const QPoint edges[] = {{w / 2, 0}, {w / 2, h - 1}, {0, h / 2}, {w - 1, h / 2}};
    const QRgb top = label.pixel(edges[0]);
    for (const QPoint& at : edges) {
        SCOPED_TRACE(QString("%1,%2").arg(at.x()).arg(at.y()).toStdString());
        EXPECT_EQ(label.pixel(at), top);
        // The line must also stand out: on a ground of lightness 192 it has to be darker than 132.
        EXPECT_LT(QColor(label.pixel(at)).lightness(), ground - 60);
    }
}

TEST_F(QtViewTest, PressOnTheBareWindowHidesTheBoxWithAnyButton) {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(b);
        // The press hides the box, so each button needs it opened again.
        clickOn(window.Help);
        ASSERT_TRUE(widget(window.RTFBox1)->isVisible());
        // Press and release are sent apart, because the box must be gone on the press already. The
        // release comes after the checks so that no button stays down for the next round.
        QTest::mousePress(&view, b, {}, bareSpot());
        EXPECT_FALSE(window.RTFBox1.visible());
        EXPECT_FALSE(widget(window.RTFBox1)->isVisible());
        QTest::mouseRelease(&view, b, {}, bareSpot());
    }
}

TEST_F(QtViewTest, OpenCaptionIsDrawnRedUntilEscInTheList) {
    const QRect caption = widget(window.Label1[0])->geometry();
    // The caption has no red before the click, so the red counted afterwards comes from the open
    // state.
    EXPECT_EQ(redPixels(caption), 0);
    clickOn(window.Label1[0]);
    auto* list = qobject_cast<QListView*>(widget(window.lstList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 2);
    // The entry "ROCK\02 Second.mp3" is shown without its folder and its extension.
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "02 Second");
    EXPECT_GT(redPixels(caption), 5);

    // Esc works once the list has the focus, and closes every popup.
    window.Label3_dblClick();
    ASSERT_TRUE(widget(window.Label4)->isVisible());
    // A click near the list's top left corner gives it the keyboard focus, which opening it from
    // the caption does not do.
    clickAt(list->geometry().topLeft() + QPoint(10, 5));
    ASSERT_EQ(QApplication::focusWidget(), list);
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(widget(window.Label4)->isVisible());
    EXPECT_FALSE(widget(window.txtText1)->isVisible());
    // -1 stands for no open tile; otherwise the value could be taken for an index, which starts at
    // 0.
    EXPECT_EQ(window.OpenTile, -1);
    EXPECT_EQ(redPixels(caption), 0);
}

TEST_F(QtViewTest, EscInTheNotesClosesThem) {
    clickOn(window.Image1[0], Qt::RightButton);
    ASSERT_TRUE(widget(window.RTFBox1)->hasFocus());
    // An ordinary key must leave the notes open, which shows that the box does not close on just
    // any key.
    typeKey(Qt::Key_A);
    EXPECT_TRUE(widget(window.RTFBox1)->isVisible());
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(widget(window.RTFBox1)->isVisible());
}

TEST_F(QtViewTest, EscClosesTheHelpPageWithTheFocusOnTheButton) {
    clickOn(window.Help);
    ASSERT_TRUE(widget(window.RTFBox1)->isVisible());
    // Clicking the button leaves the focus on it and not on the box, so Esc has to work from a
    // control other than the one it closes.
    ASSERT_EQ(QApplication::focusWidget(), widget(window.Help));
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(widget(window.RTFBox1)->isVisible());
}

TEST_F(QtViewTest, ClickOnTheBoxHidesIt) {
    clickOn(window.Help);
    clickOn(window.RTFBox1);
    EXPECT_FALSE(widget(window.RTFBox1)->isVisible());
}

TEST_F(QtViewTest, SpaceOnTheFocusedButtonClicksIt) {
    ASSERT_EQ(QApplication::focusWidget(), widget(window.Help));
    typeKey(Qt::Key_Space);
    EXPECT_TRUE(widget(window.RTFBox1)->isVisible());
}

TEST_F(QtViewTest, DoubleClickOnASongPlaysThatSong) {
    clickOn(window.Label1[0]);
    auto* list = qobject_cast<QListView*>(widget(window.lstList));
    const QRect row = list->visualRect(list->model()->index(1, 0));
    // visualRect() is in the coordinates of the list's viewport while the click is given in those
    // of the window, so the middle of the row is mapped first.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, list->viewport()->mapTo(&view, row.center()));
    ASSERT_EQ(launcher.launches().size(), 1u);
    EXPECT_EQ(launcher.launches()[0].argument, "C:\\DISC\\ROCK\\02 Second.mp3");
    EXPECT_EQ(window.lstList.listIndex(), 1);
}

TEST_F(QtViewTest, SecondPressOfADoubleClickIsNotAClick) {
    // The first click opens the list; the second press of a double click must not sort it.
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centreOf(window.Label1[0]));
    EXPECT_TRUE(window.lstList.visible());
    EXPECT_EQ(window.SongListSorted, 0);
}

TEST_F(QtViewTest, DoubleClickOnTheButtonIsTwoPressesAndTwoClicks) {
    int presses = 0;
    int clicks = 0;
    // Both handlers are replaced by counters, so the help page does not open in between. Unlike a
    // caption, the button has to count the second press as a press and a click of its own.
    window.Help.onMouseDown = [&](int, int, double, double) { ++presses; };
    window.Help.onClick = [&] { ++clicks; };
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centreOf(window.Help));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(QtViewTest, CaptionFitsWhereTheLabelDrawsAllOfIt) {
    Label& label = window.Label1[0];
    const QFontMetrics metrics(widget(label)->font());
    // Measured in the label's own font and with mnemonics on, so the widths in the table fit
    // whatever font the machine has.
    const int word = metrics
                         .boundingRect(QRect(0, 0, 1000, 100),
                                       Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                                       QStringLiteral("Wonderful"))
                         .width();
    struct Case {
        const char* name;
        const char* caption;
        int borderStyle;
        int widthPixels;
        bool fits;
    };
    // The border takes a pixel on each side. For a word 50 pixels wide, a bordered label of 52
    // leaves 50 inside and fits, while one of 51 leaves 49 and does not; without a border 50 is
    // enough. The cases with line breaks are wide enough, so there the height decides.
    const Case cases[] = {
        {"a word as wide as the inside of the border", "Wonderful", 1, word + 2, true},
        {"a pixel wider than that", "Wonderful", 1, word + 1, false},
        {"without a border, as wide as the label", "Wonderful", 0, word, true},
        {"two lines in a label sized for two", "Two\r\nlines", 0, 100, true},
        {"three lines", "Three\r\nshort\r\nlines", 0, 100, false},
        {"an empty caption", "", 1, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view.runEvent([&] {
            label.setCaption(c.caption);
            label.setBorderStyle(c.borderStyle);
            // The engine measures in twips, so the table's pixels are converted first.
            label.setWidth(c.widthPixels * TwipsPerPixel);
        });
        EXPECT_EQ(captionFits(view, label), c.fits);
    }
}

TEST_F(QtViewTest, FocusOrderAndFocusFollowBothWays) {
    EXPECT_EQ(window.focusedControl(), &window.Help);
    EXPECT_EQ(QApplication::focusWidget(), widget(window.Help));
    // Shows all three boxes and moves the focus in one event, so the Tab order below runs through
    // each of them.
    view.runEvent([&] {
        window.lstList.setVisible(true);
        window.RTFBox1.setVisible(true);
        window.txtText1.setVisible(true);
        window.lstList.setFocus();
    });
    // The list, past the window's edge here, is a window of its own: activated, not at once.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), widget(window.lstList));
    // After the list the box and the key box, then the tiles, which take no engine focus.
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        typeKey(Qt::Key_Tab);
        // A null focused control means that no control has the engine's focus, and it is recorded
        // as "none" so that this step takes its place in the order too.
        order.push_back(window.focusedControl() ? window.focusedControl()->name() : "none");
        if (window.focusedControl() != nullptr) {
            // The engine and Qt each keep a focus of their own, and a Tab handled by Qt must reach
            // both.
            EXPECT_EQ(QApplication::focusWidget(), widget(*window.focusedControl()));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"RTFBox1", "txtText1", "none"}));
    // Qt's focus has moved on to the first cover although the engine reports none: tiles can be
    // reached by keyboard without being engine focus.
    EXPECT_EQ(QApplication::focusWidget(), widget(window.Image1[0]));
}

// The demo's way: a light background picture over the window's grey.
class QtViewOnPictureTest : public QtViewTest {
protected:
    void SetUp() override {
        // The picture must be on the disc before the base set-up calls view.load(). The window
        // object exists by then, so it is the loading that has to find the file.
        fs->addFile("C:\\DISC\\BG_TBNK.BMP", pngBytes(400, Qt::white));
        QtViewTest::SetUp();
    }
};

TEST_F(QtViewOnPictureTest, CreditKeyBoxShowsTheWindowThroughItInsideTheWindow) {
    QWidget* box = widget(window.txtText1);
    const QRect area = box->geometry();
    EXPECT_TRUE(view.rect().contains(area)) << "cut by the window's edge";
    // Taken while the box is hidden, so it shows what lies behind it.
    const QImage before = view.grab(area).toImage();
    window.Label3_dblClick();
    ASSERT_TRUE(box->isVisible());
    const QImage shown = view.grab(area).toImage();
    // No frame and no ground of its own: round its edge the window shows as it did.
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Only a rim two pixels wide is compared, because the text is drawn further in. A
            // frame or a filled ground would show in the rim.
            if (x < 2 || y < 2 || x >= shown.width() - 2 || y >= shown.height() - 2) {
                ASSERT_EQ(shown.pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    }
    // Tabbing in leaves the key word as it is, not selected.
    for (int i = 0; i < 4 && QApplication::focusWidget() != box; ++i) {
        // At most four Tabs, so a box that cannot be reached fails the check below instead of
        // looping for ever.
        typeKey(Qt::Key_Tab);
    }
    ASSERT_EQ(QApplication::focusWidget(), box);
    EXPECT_FALSE(qobject_cast<QLineEdit*>(box)->hasSelectedText());
}

TEST_F(QtViewTest, TypingInTheTextBoxChangesTheCreditKey) {
    window.Label3_dblClick();
    auto* box = widget(window.txtText1);
    box->setFocus();
    QTest::keyClicks(box, "x");
    // Typing inserts at the cursor, so this also requires the cursor to stand at the end of the
    // key word.
    EXPECT_EQ(window.txtText1.text().back(), 'x');
}

TEST_F(QtViewTest, WindowOfFixedSizeCannotBeResized) {
    const QSize size = view.size();
    EXPECT_EQ(view.minimumSize(), size);
    EXPECT_EQ(view.maximumSize(), size);
    // The lower and upper limits are equal, so QWidget::resize() is held to the one size between
    // them.
    view.resize(300, 200);
    EXPECT_EQ(view.size(), size);
}

TEST_F(QtViewTest, UserResizeReportsClientAreaPlusFrame) {
    // A window manager that ignores the fixed size can still give the window another one.
    view.windowHandle()->resize(300, 200);
    // The new size reaches the widget as an event, so the event loop has to run before the checks.
    QApplication::processEvents();
    // The way back from pixels to twips: 300 x 15 + 120 is 4620 wide and 200 x 15 + 405 is 3405
    // high, the frame included.
    EXPECT_EQ(window.width(), 300 * 15 + 120);
    EXPECT_EQ(window.height(), 200 * 15 + 405);
    EXPECT_EQ(view.size(), QSize(300, 200));
}

TEST_F(QtViewTest, WindowHasNoMaximiseButtonAndShowsTheCatalogueCaption) {
    EXPECT_FALSE(view.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(view.windowTitle(), "Test Disc");
}

TEST_F(QtViewTest, CaptionsAndCoversCarryTheAlbumTitle) {
    // The title as shown, without the access-key marker.
    EXPECT_EQ(widget(window.Label1[1])->accessibleName(), "Jazz Album, song list");
    EXPECT_EQ(widget(window.Image1[0])->accessibleName(), "Rock Album, play album");
    EXPECT_EQ(widget(window.Image1[1])->accessibleName(), "Jazz Album, play album");
}

TEST_F(QtViewTest, LineWiderThanTheListEndsInsideIt) {
    view.runEvent([&] {
        window.lstList.setVisible(true);
        // Eighty of the widest letters overrun the list, so the line has to be cut short before
        // the edge.
        window.lstList.setItems({"No program could open", std::string(80, 'W') + ".M3U"});
    });
    auto* list = qobject_cast<QListView*>(widget(window.lstList));
    ASSERT_NE(list, nullptr);
    const QRect row = list->visualRect(list->model()->index(1, 0));
    const QImage drawn = list->viewport()->grab(row).toImage();
    int darkAtTheEdge = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        // Looks at the last two columns of the row, where a letter running off the edge would
        // leave dark pixels.
        for (int x = drawn.width() - 2; x < drawn.width(); ++x) {
            darkAtTheEdge += QColor(drawn.pixel(x, y)).lightness() < 128 ? 1 : 0;
        }
    }
    EXPECT_EQ(darkAtTheEdge, 0) << "the line runs into the list's edge";
}

TEST_F(QtViewTest, ListOfManyLinesIsOneModelReset) {
    std::vector<std::string> lines(100000);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i] = "Song " + std::to_string(i);
    }
    view.runEvent([&] {
        window.lstList.setVisible(true);
        window.lstList.setItems(lines);
        // Row 99999 exists only once the lines are in, so the index is set after them. Both
        // changes are made in the same event, and the row must still be current when it ends.
        window.lstList.setListIndex(99999);
    });
    auto* list = qobject_cast<QListView*>(widget(window.lstList));
    EXPECT_EQ(list->model()->rowCount(), 100000);
    EXPECT_EQ(list->currentIndex().row(), 99999);
    EXPECT_EQ(list->currentIndex().data().toString(), "Song 99999");
}

// Lines with no blank, far longer than any control shows: Qt laid them out whole, in time that
// grows much faster than their length, and held up the window for a minute or more.
std::string unbrokenLine(std::size_t bytes) {
    // "Start" is filled up with x to the wanted length, so eight bytes give "Startxxx"; the known
    // beginning shows that the start is what is displayed.
    std::string line = "Start";
    line.resize(bytes, 'x');
    return line;
}

TEST_F(QtViewTest, CaptionOfTenMegabytesDrawsItsStartAsAShortOneDoes) {
    const std::string huge = unbrokenLine(10 << 20);
    QWidget* label = widget(window.Label1[0]);
    // The first 2000 characters serve as the reference. The label must look the same with ten
    // megabytes as with these.
    view.runEvent([&] { window.Label1[0].setCaption(huge.substr(0, 2000)); });
    const QImage start = label->grab().toImage();
    view.runEvent([&] { window.Label1[0].setCaption(huge); });
    // Only the drawing is shortened, and the control keeps the whole caption.
    EXPECT_EQ(window.Label1[0].caption().size(), huge.size());
    EXPECT_EQ(label->grab().toImage(), start);
}

TEST_F(QtViewTest, PlaylistLineOfTenMegabytesShowsItsStart) {
    const std::string huge = unbrokenLine(10 << 20);
    view.runEvent([&] {
        window.lstList.setVisible(true);
        window.lstList.setItems({"short", huge});
    });
    auto* list = qobject_cast<QListView*>(widget(window.lstList));
    ASSERT_NE(list, nullptr);
    const QString shown = list->model()->index(1, 0).data().toString();
    EXPECT_TRUE(shown.startsWith(QString::fromStdString(huge.substr(0, 1000))));
    // U+2026 is the ellipsis character, which marks that the line was cut.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_EQ(window.lstList.items()[1].size(), huge.size());
    const QImage drawn = list->grab().toImage();
    // A line of 1000 characters must look the same as the huge one, so the cut and its ellipsis
    // lie beyond what the list can show.
    view.runEvent([&] { window.lstList.setItems({"short", huge.substr(0, 1000)}); });
    EXPECT_EQ(list->grab().toImage(), drawn);
}

TEST_F(QtViewTest, NotesOfOneMegabyteLineShowTheirStart) {
    const std::string huge = unbrokenLine(1 << 20);
    view.runEvent([&] {
        window.RTFBox1.setVisible(true);
        window.RTFBox1.setContent("C:\\DISC\\LONG.TXT", ContentKind::PlainText, huge);
    });
    auto* box = qobject_cast<QTextEdit*>(widget(window.RTFBox1));
    ASSERT_NE(box, nullptr);
    // Draws the box once, so that its text and layout are read in the state in which they are
    // shown.
    box->grab();
    const QString shown = box->toPlainText();
    EXPECT_TRUE(shown.startsWith(QString::fromStdString(huge.substr(0, 256))));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // What is drawn has room to break into lines, and only the first lines are laid out for it.
    const QTextLayout* layout = box->document()->firstBlock().layout();
    // The line has no blank to break at, so more than one line means that it is broken inside the
    // word at the box's edge.
    ASSERT_GT(layout->lineCount(), 1);
    // The first laid-out line must be the true beginning of the notes, character for character.
    EXPECT_EQ(shown.left(layout->lineAt(0).textLength()),
              QString::fromStdString(
                  huge.substr(0, static_cast<std::size_t>(layout->lineAt(0).textLength()))));
    EXPECT_EQ(window.RTFBox1.content().size(), huge.size());
}

TEST(QtViewThemeTest, DarkDesktopThemeStillGivesDarkCaptionsOnTheGreyWindow) {
    // The palette belongs to the whole application. It is set before the view is built and put
    // back right after loading, before any check, so that it does not reach other tests.
    const QPalette saved = QApplication::palette();
    QPalette dark(QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    QApplication::setPalette(dark);
    auto fs = testDisc();
    RecordingLauncher launcher;
    QtPictureLoader pictures{*fs};
    frmMP3 window{*fs, launcher, pictures, [](const std::string&) {}};
    QtFormView view{window};
    view.load();
    QApplication::setPalette(saved);
    const QImage caption = view.grab(view.widgetOf(window.Label1[0])->geometry()).toImage();
    // Starts at the lightest value and keeps the smallest lightness found, which is that of the
    // text if the text is drawn dark.
    int darkest = 255;
    for (int y = 0; y < caption.height(); ++y) {
        for (int x = 0; x < caption.width(); ++x) {
            darkest = std::min(darkest, QColor(caption.pixel(x, y)).lightness());
        }
    }
    EXPECT_LT(darkest, 80) << "caption text must stand out dark against the light grey";
}

// A disc of the test's own in the view, loaded: what the tests below look at.
struct ShownDisc {
    // The body runs after all members are built, so the view can be told whether to fit before
    // load() lays out the window.
    explicit ShownDisc(std::unique_ptr<MemoryFileSystem> disc, bool fitToScreen = false)
        : fs(std::move(disc)) {
        view.setFitToScreen(fitToScreen);
        view.load();
    }

    // Stays above the members that dereference it, since members are initialised in the order of
    // their declaration.
    std::unique_ptr<MemoryFileSystem> fs;
    RecordingLauncher launcher;
    QtPictureLoader pictures{*fs};
    frmMP3 window{*fs, launcher, pictures, [](const std::string&) {}};
    QtFormView view{window};
};

// One album: the list and the notes open below the only row, past the window's bottom edge.
TEST(QtViewOneRowTest, PopupsPastTheWindowsEdgeShowWholeAtTheirPlace) {
    auto fs = std::make_unique<MemoryFileSystem>("C:\\DISC");
    // The empty second line makes no column request.
    fs->addFile("C:\\DISC\\Tunebank.ini", "One Album\r\n\r\nROCK;Rock Album\r\n");
    fs->addFile("C:\\DISC\\ROCK.BMP", testing::bmpFile(64, 64));
    fs->addFile("C:\\DISC\\ROCK.M3U", "ROCK\\01 First.mp3\r\nROCK\\02 Second.mp3\r\n");
    fs->addFile("C:\\DISC\\ROCK.TXT", "Rock notes\r\n");
    ShownDisc shown(std::move(fs));
    frmMP3& window = shown.window;
    QtFormView& view = shown.view;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    const auto at = [&view](const Control& c) { return view.widgetOf(c)->geometry().center(); };
    // Works out where the control belongs on the screen: twips to pixels of the window, then to
    // global coordinates, which is what a top-level popup reports for itself.
    const auto placed = [&view](const Control& c) {
        const QRect r = view.toPixels(c.left(), c.top(), c.width(), c.height());
        return QRect(view.mapToGlobal(r.topLeft()), r.size());
    };

    QTest::mouseClick(&view, Qt::LeftButton, {}, at(window.Label1[0]));
    QWidget* list = view.ensureWidget(window.lstList);
    ASSERT_TRUE(list->isVisible());
    // Checks the setting first: the list must really reach below the window's last row, or the
    // rest would pass without an overhanging popup.
    EXPECT_GT(placed(window.lstList).bottom(), view.mapToGlobal(view.rect().bottomLeft()).y());
    EXPECT_TRUE(list->isWindow());
    // frameGeometry() counts a window frame as well, so a title bar or border from the desktop
    // would push the popup out of place and fail here.
    EXPECT_EQ(list->frameGeometry(), placed(window.lstList));
    auto* rows = qobject_cast<QListView*>(list);
    // Room for both songs at 200 twips a row.
    EXPECT_GE(rows->viewport()->height(), 2 * view.pixels(200));
    // A window of its own, it still looks as it does inside the window.
    EXPECT_EQ(list->font(), view.font());
    EXPECT_EQ(list->palette().color(QPalette::Text), view.palette().color(QPalette::Text));

    QTest::mouseClick(&view, Qt::RightButton, {}, at(window.Image1[0]));
    QWidget* box = view.ensureWidget(window.RTFBox1);
    ASSERT_TRUE(box->isVisible());
    // Opening the notes closes the list.
    EXPECT_FALSE(list->isVisible());
    EXPECT_TRUE(box->isWindow());
    EXPECT_EQ(box->frameGeometry(), placed(window.RTFBox1));
    // It has the keys, as the notes do: Esc closes it.
    for (int i = 0; i < 100 && QApplication::focusWidget() != box; ++i) {
        QTest::qWait(5);
    }
    ASSERT_EQ(QApplication::focusWidget(), box);
    // The key is sent to the popup's own window, because the main window no longer has the
    // keyboard.
    QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    EXPECT_FALSE(box->isVisible());
    EXPECT_FALSE(window.RTFBox1.visible());
}

// A picture of black and white pixels in turn: drawn smaller smoothly it turns grey, picked
// pixel by pixel it stays black and white.
std::string checkerPng(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // The pixel at (0, 0) is black and its neighbours are white. Averaging them gives a
            // middle grey, which the scale test counts.
            image.setPixel(x, y, (x + y) % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// Twenty-four albums with covers and notes, after a column request.
std::unique_ptr<MemoryFileSystem> bigDisc(const std::string& request) {
    auto fs = std::make_unique<MemoryFileSystem>("C:\\DISC");
    // The request becomes the second line as it is: "2" asks for two columns, and an empty string
    // leaves the line blank, which the scale test expects to give six.
    std::string catalogue = "Big Disc\r\n" + request + "\r\n";
    for (int i = 1; i <= 24; ++i) {
        const std::string name = "A" + std::to_string(i);
        catalogue += name + ";Album " + std::to_string(i) + "\r\n";
        fs->addFile("C:\\DISC\\" + name + ".BMP", checkerPng(64));
        fs->addFile("C:\\DISC\\" + name + ".M3U", "Song.mp3\r\n");
        fs->addFile("C:\\DISC\\" + name + ".RTF", "{\\rtf1\\fs40 Notes\\par}");
    }
    fs->addFile("C:\\DISC\\Tunebank.ini", catalogue);
    return fs;
}

TEST(QtViewScaleTest, WindowTooLargeForTheScreenIsDrawnSmallerToFit) {
    const char* requests[] = {"", "2"}; // six columns, too wide; two columns, far too tall
    for (const char* request : requests) {
        SCOPED_TRACE(std::string("column request \"") + request + "\"");
        ShownDisc shown(bigDisc(request), true);
        frmMP3& window = shown.window;
        QtFormView& view = shown.view;
        const RecordingLauncher& launcher = shown.launcher;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        const QRect screen = view.screen()->availableGeometry();
        // At full size six columns take (12240 - 120) / 15 = 808 pixels inside the frame and two
        // take 264, so the first disc is too large by its width and the second by its height.
        const QSize fullSize((window.width() - 120) / 15, (window.height() - 405) / 15);
        // On a screen large enough for the whole window the test stops here, as nothing would be
        // scaled.
        ASSERT_TRUE(fullSize.width() > screen.width() || fullSize.height() > screen.height())
            << "the disc must not fit at full size";

        EXPECT_LT(view.scale(), 1);
        EXPECT_LE(view.frameGeometry().width(), screen.width());
        EXPECT_LE(view.frameGeometry().height(), screen.height());
        // The logic's twips are the full-size ones; only the pixels are fewer.
        EXPECT_EQ(window.width(), (request[0] == 0 ? 6 : 2) * 2040);
        // The engine's size less the frame, converted at the view's scale, must be the size the
        // window really has.
        EXPECT_EQ(view.size(),
                  view.toPixels(0, 0, window.width() - 120, window.height() - 405).size());

        // Covers are drawn at the scale, smoothly: grey, not black and white.
        QWidget* cover = view.ensureWidget(window.Image1[23]);
        // A cover of 64 pixels is 960 twips to the engine. At a scale of 0.5 it would be drawn 32
        // pixels wide.
        EXPECT_EQ(cover->width(), view.pixels(64 * 15));
        const QImage drawn = cover->grab().toImage();
        int grey = 0;
        for (int y = 2; y < drawn.height() - 2; ++y) {
            for (int x = 2; x < drawn.width() - 2; ++x) {
                const int l = QColor(drawn.pixel(x, y)).lightness();
                // Lightness from 61 to 194 counts as grey; black is 0 and white 255, so picking
                // single pixels gives none.
                grey += l > 60 && l < 195 ? 1 : 0;
            }
        }
        // More than half the pixels inside a two-pixel rim must be grey. For a cover of 36 x 36
        // that is more than 512 of 1024.
        EXPECT_GT(grey, (drawn.width() - 4) * (drawn.height() - 4) / 2);

        // A click where the last cover is drawn plays that album.
        QTest::mouseClick(&view, Qt::LeftButton, {}, cover->geometry().center());
        ASSERT_EQ(launcher.launches().size(), 1u);
        // The last cover has index 23 and belongs to A24, so the click was matched to the scaled
        // place and not to the full-size one.
        EXPECT_EQ(launcher.launches()[0].argument, "C:\\DISC\\A24.M3U");

        // The notes are drawn smaller too.
        QTest::mouseClick(&view, Qt::RightButton, {}, cover->geometry().center());
        auto* box = qobject_cast<QTextEdit*>(view.ensureWidget(window.RTFBox1));
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isVisible());
        // The same notes in the same font, laid out apart from the view, give the full-size height
        // to compare with.
        QTextDocument full;
        full.setDefaultFont(box->font());
        full.setHtml(box->toHtml());
        // The limit lies halfway between the full and the scaled height. At a scale of 0.8 and a
        // full height of 100 the notes must stay below 90, which leaves room for rounding of the
        // fonts.
        EXPECT_LT(box->document()->size().height(), full.size().height() * (view.scale() + 1) / 2);
    }
}

TEST(QtViewScaleTest, WindowThatFitsIsDrawnAtFullSize) {
    ShownDisc shown(testDisc(), true);
    const frmMP3& window = shown.window;
    QtFormView& view = shown.view;
    // Fitting only makes a window smaller: one with room to spare stays at scale 1 and is not
    // enlarged.
    EXPECT_EQ(view.scale(), 1);
    EXPECT_EQ(view.size(), QSize(static_cast<int>(std::lround((window.width() - 120) / 15.0)),
                                 static_cast<int>(std::lround((window.height() - 405) / 15.0))));
    EXPECT_EQ(view.widgetOf(window.Image1[0])->size(), QSize(64, 64));
}

// The real launcher on a desktop whose opener takes its time and then finds no application.
TEST(QtViewLaunchTest, CoverClickReturnsAtOnceAndALateNoShowsTheNotice) {
    testing::TempDir bin;
    const std::filesystem::path gate = bin.path() / "gate";
    const std::filesystem::path gio =
        bin.write("gio", "#!/bin/sh\ni=0\nwhile [ $i -lt 1000 ]; do\n  [ -e \"" + gate.string() +
                             "\" ] && exit 2\n  i=$((i + 1)); /bin/sleep 0.01\ndone\nexit 0\n");
    // The file has to be executable, or it could not be started as a program.
    std::filesystem::permissions(gio, std::filesystem::perms::owner_all);
    // getenv() returns null if the variable is not set, and a string cannot be built from that.
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    ::setenv("PATH", bin.path().c_str(), 1);
    auto fs = testDisc();
    NativeLauncher launcher{*fs, [](const std::string&) {}};
    QtPictureLoader pictures{*fs};
    frmMP3 window{*fs, launcher, pictures, [](const std::string&) {}};
    QtFormView view{window};
    view.load();
    const auto click = [&view](const Control& c) {
        QTest::mouseClick(&view, Qt::LeftButton, {}, view.widgetOf(c)->geometry().center());
    };

    click(window.Image1[1]);
    // The opener still waits for the gate, and the window already takes the next click.
    click(window.Label1[0]);
    EXPECT_TRUE(window.lstList.visible());
    // The two songs of the rock album are listed, not the three-line notice, so the opener's
    // answer has not arrived yet.
    EXPECT_EQ(window.lstList.items().size(), 2u);
    // Creates the gate file. The temporary stream closes it at the end of the statement, and the
    // script then exits with its failure code.
    std::ofstream(gate).put('x');
    const std::vector<std::string> notice = {"No program could open", "JAZZ.M3U",
                                             "on this computer."};
    // qWait() runs the event loop, through which the late answer reaches the window. The wait ends
    // when the notice appears, or after about five seconds.
    for (int i = 0; i < 500 && window.lstList.items() != notice; ++i) {
        QTest::qWait(10);
    }
    ::setenv("PATH", savedPath.c_str(), 1);
    EXPECT_EQ(window.lstList.items(), notice);
    auto* list = qobject_cast<QListView*>(view.ensureWidget(window.lstList));
    ASSERT_NE(list, nullptr);
    // The notice must have reached the widget's model as well as the engine's list.
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "JAZZ.M3U");
}

// A desktop theme that turns dark while the window is open, and colours and sizes kinds of
// widgets of its own, as platform themes do.
TEST(QtViewThemeTest, DarkThemeOfEachKindOfWidgetLeavesTheWindowLightAndRowsTheirHeight) {
    auto fs = testDisc();
    // Takes the place of the two-song playlist, because twelve lines are needed to fill the list
    // past its ten rows.
    fs->addFile("C:\\DISC\\ROCK.M3U", [] {
        std::string songs;
        for (int i = 1; i <= 12; ++i) {
            songs += "ROCK\\Song " + std::to_string(i) + ".mp3\r\n";
        }
        return songs;
    }());
    ShownDisc shown(std::move(fs));
    frmMP3& window = shown.window;
    QtFormView& view = shown.view;

    const QPalette savedPalette = QApplication::palette();
    const QFont savedFont = QApplication::font();
    QPalette dark(QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    QFont big = savedFont;
    big.setPixelSize(22);
    // Qt can hold a palette and a font for a widget class and those derived from it, and these go
    // before the application's own.
    const char* kinds[] = {"QPushButton", "QAbstractItemView", "QListView", "QTextEdit",
                           "QLineEdit"};
    // The general palette comes first, because setting it without a class name overrides the class
    // palettes set earlier.
    QApplication::setPalette(dark);
    for (const char* kind : kinds) {
        QApplication::setPalette(dark, kind);
        QApplication::setFont(big, kind);
    }
    // The list gets its widget only now, with the dark theme in force, while the button existed
    // before the theme changed. Both ways of meeting a theme are covered.
    view.runEvent([&] { window.Label1_Click(0); });
    const QWidget* help = view.widgetOf(window.Help);
    // The colours are copied now, because putting the theme back below may change the widgets'
    // palettes.
    const QColor helpFace = help->palette().color(QPalette::Button);
    const QColor helpText = help->palette().color(QPalette::ButtonText);
    auto* list = qobject_cast<QListView*>(view.ensureWidget(window.lstList));
    ASSERT_NE(list, nullptr);
    const QColor listText = list->palette().color(QPalette::Text);
    const QColor caption =
        toQColor(window.Label1[1].foreColor(), view.widgetOf(window.Label1[1])->palette());
    // The application's settings are put back before the first colour check, so a failed one
    // cannot leave the dark theme to later tests.
    for (const char* kind : kinds) {
        QApplication::setPalette(savedPalette, kind);
        QApplication::setFont(savedFont, kind);
    }
    QApplication::setPalette(savedPalette);

    EXPECT_GT(helpFace.lightness(), 150);
    EXPECT_LT(helpText.lightness(), 80);
    EXPECT_LT(listText.lightness(), 80);
    EXPECT_LT(caption.lightness(), 80);
    // Rows of 200 twips: a list of twelve songs, 2010 twips high, shows ten of them whole.
    const int viewport = list->viewport()->height();
    // The font set for lists is 22 pixels high, taller than a row of 200 twips, which is about 13
    // pixels, so the row height must not follow the font. The list's 2010 twips are 134 pixels:
    // ten rows take about 130, and the eleventh, index 10, is cut.
    EXPECT_EQ(list->visualRect(list->model()->index(0, 0)).height(), view.pixels(200));
    EXPECT_LE(list->visualRect(list->model()->index(9, 0)).bottom(), viewport - 1);
    EXPECT_GT(list->visualRect(list->model()->index(10, 0)).bottom(), viewport - 1);
}

} // namespace
} // namespace tb
