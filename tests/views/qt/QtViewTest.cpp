// The Qt view driven by real Qt mouse and key events, delivered through the window as the
// platform delivers them, so that hit testing, stacking and focus are Qt's own.
#define QTEST_QPA_MOUSE_HANDLING
#include "app/frmMP3.h"
#include "forms/Units.h"
#include "support/BmpFile.h"
#include "support/MemoryFileSystem.h"
#include "system/RecordingLauncher.h"
#include "views/qt/CaptionLayout.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QListView>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <cmath>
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
    auto fs = std::make_unique<MemoryFileSystem>("C:\\DISC");
    fs->addFile("C:\\DISC\\Tunebank.ini", "Test Disc\r\n2\r\nROCK;Rock Album\r\n"
                                          "JAZZ;Jazz &Album;B\r\nFOLK;Folk Songs\r\n");
    fs->addFile("C:\\DISC\\ROCK.BMP", testing::bmpFile(64, 64));
    fs->addFile("C:\\DISC\\ROCK.M3U", "ROCK\\01 First.mp3\r\nROCK\\02 Second.mp3\r\n");
    fs->addFile("C:\\DISC\\ROCK.RTF", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Rock notes\\par}");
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
    void SetUp() override {
        view.load();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    QWidget* widget(const Control& c) { return view.ensureWidget(c); }
    QPoint centreOf(const Control& c) { return widget(c)->geometry().center(); }

    // Press and release one button at a point of the window, as a user does.
    void clickAt(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(&view, button, {}, at);
    }
    void clickOn(const Control& c, Qt::MouseButton button = Qt::LeftButton) {
        clickAt(centreOf(c), button);
    }
    void typeKey(Qt::Key key) {
        QTest::keyClick(view.windowHandle(), key);
        QApplication::processEvents();
    }
    // A point of the window that no visible control covers.
    QPoint bareSpot() const {
        for (int y = 2; y < view.height(); y += 3) {
            for (int x = 2; x < view.width(); x += 3) {
                if (view.childAt(x, y) == nullptr) {
                    return {x, y};
                }
            }
        }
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
                n += c.red() - std::max(c.green(), c.blue()) > 100 ? 1 : 0;
            }
        }
        return n;
    }

    std::unique_ptr<MemoryFileSystem> fs = testDisc();
    RecordingLauncher launcher;
    QtPictureLoader pictures{*fs};
    frmMP3 window{*fs, launcher, pictures, [](const std::string&) {}};
    QtFormView view{window};
};

TEST_F(QtViewTest, GeometryInPixelsIsTwipsOverFifteen) {
    const auto px = [](double twips) { return static_cast<int>(std::lround(twips / 15)); };
    for (Control* c : window.controls()) {
        SCOPED_TRACE(c->displayName());
        EXPECT_EQ(widget(*c)->geometry(),
                  QRect(px(c->left()), px(c->top()), px(c->width()), px(c->height())));
        EXPECT_EQ(widget(*c)->isVisible(), c->visible());
    }
    // The client area is the outer size less the fixed frame.
    EXPECT_EQ(view.size(), QSize(px(window.width() - 120), px(window.height() - 405)));
    // A cover takes its picture's size; one that is not a picture keeps its design size.
    EXPECT_EQ(widget(window.Image1[0])->size(), QSize(64, 64));
    EXPECT_EQ(widget(window.Image1[1])->size(), QSize(48, 48));
    EXPECT_EQ(widget(window.Image1[2])->size(), QSize(65, 65));
}

TEST_F(QtViewTest, UnreadableCoverDrawsNothingInsideItsFrame) {
    QWidget* cover = widget(window.Image1[2]);
    const QImage image = view.grab(cover->geometry().adjusted(1, 1, -1, -1)).toImage();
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
    EXPECT_EQ(launcher.launches().size(), 1u);
}

TEST_F(QtViewTest, HiddenBoxesGetTheirWidgetsWhenFirstShown) {
    EXPECT_EQ(view.findChild<QTextEdit*>(), nullptr);
    EXPECT_EQ(view.findChild<QListView*>(), nullptr);
    clickOn(window.Image1[0], Qt::RightButton);
    auto* box = view.findChild<QTextEdit*>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->toPlainText(), "Rock notes");
    EXPECT_EQ(view.findChild<QListView*>(), nullptr);
}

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

TEST_F(QtViewTest, PressOnTheBareWindowHidesTheBoxWithAnyButton) {
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        SCOPED_TRACE(b);
        clickOn(window.Help);
        ASSERT_TRUE(widget(window.RTFBox1)->isVisible());
        QTest::mousePress(&view, b, {}, bareSpot());
        EXPECT_FALSE(window.RTFBox1.visible());
        EXPECT_FALSE(widget(window.RTFBox1)->isVisible());
        QTest::mouseRelease(&view, b, {}, bareSpot());
    }
}

TEST_F(QtViewTest, OpenCaptionIsDrawnRedUntilEscInTheList) {
    const QRect caption = widget(window.Label1[0])->geometry();
    EXPECT_EQ(redPixels(caption), 0);
    clickOn(window.Label1[0]);
    auto* list = qobject_cast<QListView*>(widget(window.lstList));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "02 Second");
    EXPECT_GT(redPixels(caption), 5);

    // Esc works once the list has the focus, and closes every popup.
    window.Label3_dblClick();
    ASSERT_TRUE(widget(window.Label4)->isVisible());
    clickAt(list->geometry().topLeft() + QPoint(10, 5));
    ASSERT_EQ(QApplication::focusWidget(), list);
    typeKey(Qt::Key_Escape);
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(widget(window.Label4)->isVisible());
    EXPECT_FALSE(widget(window.txtText1)->isVisible());
    EXPECT_EQ(window.OpenTile, -1);
    EXPECT_EQ(redPixels(caption), 0);
}

TEST_F(QtViewTest, EscInTheNotesClosesThem) {
    clickOn(window.Image1[0], Qt::RightButton);
    ASSERT_TRUE(widget(window.RTFBox1)->hasFocus());
    typeKey(Qt::Key_A);
    EXPECT_TRUE(widget(window.RTFBox1)->isVisible());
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
    window.Help.onMouseDown = [&](int, int, double, double) { ++presses; };
    window.Help.onClick = [&] { ++clicks; };
    QTest::mouseDClick(&view, Qt::LeftButton, {}, centreOf(window.Help));
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(clicks, 2);
}

TEST_F(QtViewTest, CaptionFitsWhereTheLabelDrawsAllOfIt) {
    Label& label = window.Label1[0];
    const QFontMetrics metrics(widget(label)->font());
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
            label.setWidth(c.widthPixels * TwipsPerPixel);
        });
        EXPECT_EQ(captionFits(view, label), c.fits);
    }
}

TEST_F(QtViewTest, FocusOrderAndFocusFollowBothWays) {
    EXPECT_EQ(window.focusedControl(), &window.Help);
    EXPECT_EQ(QApplication::focusWidget(), widget(window.Help));
    view.runEvent([&] {
        window.lstList.setVisible(true);
        window.RTFBox1.setVisible(true);
        window.txtText1.setVisible(true);
        window.lstList.setFocus();
    });
    EXPECT_EQ(QApplication::focusWidget(), widget(window.lstList));
    // After the list the box and the key box, then the tiles, which take no engine focus.
    std::vector<std::string> order;
    for (int i = 0; i < 3; ++i) {
        typeKey(Qt::Key_Tab);
        order.push_back(window.focusedControl() ? window.focusedControl()->name() : "none");
        if (window.focusedControl() != nullptr) {
            EXPECT_EQ(QApplication::focusWidget(), widget(*window.focusedControl()));
        }
    }
    EXPECT_EQ(order, (std::vector<std::string>{"RTFBox1", "txtText1", "none"}));
    EXPECT_EQ(QApplication::focusWidget(), widget(window.Image1[0]));
}

TEST_F(QtViewTest, TypingInTheTextBoxChangesTheCreditKey) {
    window.Label3_dblClick();
    auto* box = widget(window.txtText1);
    box->setFocus();
    QTest::keyClicks(box, "x");
    EXPECT_EQ(window.txtText1.text().back(), 'x');
}

TEST_F(QtViewTest, UserResizeReportsClientAreaPlusFrame) {
    view.resize(300, 200);
    QApplication::processEvents();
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

TEST_F(QtViewTest, ListOfManyLinesIsOneModelReset) {
    std::vector<std::string> lines(100000);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        lines[i] = "Song " + std::to_string(i);
    }
    view.runEvent([&] {
        window.lstList.setVisible(true);
        window.lstList.setItems(lines);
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
    std::string line = "Start";
    line.resize(bytes, 'x');
    return line;
}

TEST_F(QtViewTest, CaptionOfTenMegabytesDrawsItsStartAsAShortOneDoes) {
    const std::string huge = unbrokenLine(10 << 20);
    QWidget* label = widget(window.Label1[0]);
    view.runEvent([&] { window.Label1[0].setCaption(huge.substr(0, 2000)); });
    const QImage start = label->grab().toImage();
    view.runEvent([&] { window.Label1[0].setCaption(huge); });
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
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    EXPECT_EQ(window.lstList.items()[1].size(), huge.size());
    const QImage drawn = list->grab().toImage();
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
    box->grab();
    const QString shown = box->toPlainText();
    EXPECT_TRUE(shown.startsWith(QString::fromStdString(huge.substr(0, 256))));
    EXPECT_TRUE(shown.endsWith(QChar(0x2026)));
    // What is drawn has room to break into lines, and only the first lines are laid out for it.
    const QTextLayout* layout = box->document()->firstBlock().layout();
    ASSERT_GT(layout->lineCount(), 1);
    EXPECT_EQ(shown.left(layout->lineAt(0).textLength()),
              QString::fromStdString(
                  huge.substr(0, static_cast<std::size_t>(layout->lineAt(0).textLength()))));
    EXPECT_EQ(window.RTFBox1.content().size(), huge.size());
}

TEST(QtViewThemeTest, DarkDesktopThemeStillGivesDarkCaptionsOnTheGreyWindow) {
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
    int darkest = 255;
    for (int y = 0; y < caption.height(); ++y) {
        for (int x = 0; x < caption.width(); ++x) {
            darkest = std::min(darkest, QColor(caption.pixel(x, y)).lightness());
        }
    }
    EXPECT_LT(darkest, 80) << "caption text must stand out dark against the light grey";
}

} // namespace
} // namespace tb
