// The program's window on a folder without a disc: the notice in its body, and the folder
// chooser that starts the window again in the folder chosen.
#define QTEST_QPA_MOUSE_HANDLING
#include "app/MenuWindow.h"

#include "support/BmpFile.h"
#include "support/TempDir.h"
#include "system/NativeFileSystem.h"
#include "system/RecordingLauncher.h"
#include "views/qt/NoDiscNotice.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace tb {
namespace {

using testing::TempDir;

// The native files, in a current directory the test moves.
class MovableFileSystem : public NativeFileSystem {
public:
    std::string currentDirectory() const override { return TempDir::toDisc(dir); }
    std::string dir;
};

class MenuWindowTest : public ::testing::Test {
protected:
    MenuWindowTest() {
        temp.folder("empty");
        temp.write("disc/Tunebank.ini", "Chosen Disc\r\n0\r\nROCK;Rock\r\n");
        temp.write("disc/ROCK.BMP", testing::bmpFile(32, 32));
        temp.write("disc/ROCK.M3U", "ROCK\\a.mp3\r\n");
        fs.dir = (temp.path() / "empty").string();
    }

    void open() {
        menu.open();
        menu.view().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu.view()));
    }
    void clickOpenButton() {
        ASSERT_NE(menu.notice(), nullptr);
        QPushButton* button = menu.notice()->button();
        QTest::mouseClick(&menu.view(), Qt::LeftButton, {},
                          button->mapTo(&menu.view(), button->rect().center()));
        QApplication::processEvents();
    }

    TempDir temp;
    MovableFileSystem fs;
    RecordingLauncher launcher;
    QtPictureLoader pictures{fs};
    std::vector<std::string> asked; // every folder the window tried to enter
    std::string answer;             // what the chooser returns
    int choosers = 0;
    int loads = 0; // windows made
    MenuWindow menu{{.fs = fs,
                     .launcher = launcher,
                     .pictures = pictures,
                     .report = [](const std::string&) {},
                     .icon = {},
                     .chooseFolder =
                         [this](QWidget&) {
                             ++choosers;
                             return answer;
                         },
                     .enterFolder =
                         [this](const std::string& folder) {
                             asked.push_back(folder);
                             if (!std::filesystem::is_directory(folder)) {
                                 return false;
                             }
                             fs.dir = folder;
                             return true;
                         },
                     .beforeLoad = [this](QWidget&) { ++loads; }}};
};

TEST_F(MenuWindowTest, WithoutADiscTheBodySaysWhatToDoAndTheButtonHasTheKeyboard) {
    open();
    ASSERT_NE(menu.notice(), nullptr);
    EXPECT_TRUE(menu.notice()->isVisible());
    const QLabel* label = menu.notice()->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text().simplified(),
              "No Tunebank disc here. Insert a disc, or open a disc folder");
    EXPECT_EQ(QApplication::focusWidget(), menu.notice()->button());
    // The window's logic ran its start-up as ever: its title says what is missing.
    EXPECT_EQ(menu.window().caption().rfind("Tunebank.ini not found in ", 0), 0u);
    // The notice lies inside the window and clear of "?".
    const QRect help = menu.view().ensureWidget(menu.window().Help)->geometry();
    EXPECT_TRUE(menu.view().rect().contains(menu.notice()->geometry()));
    EXPECT_FALSE(menu.notice()->geometry().intersects(help));
    // Tab goes round "?" and the button.
    QTest::keyClick(menu.view().windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), menu.view().ensureWidget(menu.window().Help));
    QTest::keyClick(menu.view().windowHandle(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), menu.notice()->button());
}

TEST_F(MenuWindowTest, AChosenDiscFolderOpensInANewWindowInTheOldOnesPlace) {
    open();
    menu.view().move(40, 30);
    const QPoint at = menu.view().pos();
    answer = (temp.path() / "disc").string();
    clickOpenButton();
    EXPECT_EQ(choosers, 1);
    EXPECT_EQ(asked, std::vector<std::string>{answer});
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(menu.window().caption(), "Chosen Disc");
    EXPECT_EQ(menu.window().BaseDir, TempDir::toDisc(answer) + "\\");
    EXPECT_EQ(menu.notice(), nullptr);
    EXPECT_TRUE(menu.view().isVisible());
    EXPECT_EQ(menu.view().pos(), at);
    // It is the whole window: a cover plays.
    menu.view().runEvent([&] { menu.window().Image1[0].click(); });
    EXPECT_EQ(launcher.launches().size(), 1u);
}

TEST_F(MenuWindowTest, CancelOrAFolderThatCannotBeEnteredKeepsTheWindow) {
    open();
    for (const std::string& choice : {std::string(), (temp.path() / "gone").string()}) {
        answer = choice;
        clickOpenButton();
        EXPECT_EQ(loads, 1);
        EXPECT_NE(menu.notice(), nullptr);
    }
    EXPECT_EQ(choosers, 2);
    EXPECT_EQ(asked.size(), 1u); // a cancel enters nothing
    // A folder without a disc opens the window there, with the notice again.
    answer = (temp.path() / "empty").string();
    clickOpenButton();
    EXPECT_EQ(loads, 2);
    EXPECT_NE(menu.notice(), nullptr);
}

TEST_F(MenuWindowTest, ADiscFolderHasNoNotice) {
    fs.dir = (temp.path() / "disc").string();
    open();
    EXPECT_EQ(menu.notice(), nullptr);
    EXPECT_EQ(menu.view().findChild<QLabel*>(), nullptr);
}

} // namespace
} // namespace tb
