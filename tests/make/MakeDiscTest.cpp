// tunebank-make as a disc's author runs it, on music made and tagged here.
#define QTEST_QPA_MOUSE_HANDLING
#include "Library.h"
#include "app/frmMP3.h"
#include "support/DiscFileSystem.h"
#include "system/RecordingLauncher.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QTest>
#include <QTextEdit>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

// The library is encoded once and shared by all tests, which only read it. The output folder
// belongs to the single test, so each one starts with an empty disc.
class MakeDisc : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Leaves library null when an encoder is missing; SetUp takes that as the sign to skip,
        // and the test bodies can then dereference it without asking.
        if (!haveEncoders()) {
            return;
        }
        library = std::make_unique<TempDir>();
        writeLibrary(*library);
    }
    // A static member would otherwise live until the program exits; this lets go of the library as
    // soon as the suite is done.
    static void TearDownTestSuite() { library.reset(); }
    void SetUp() override {
        if (!library) {
            GTEST_SKIP() << "flac, lame or oggenc is not installed";
        }
    }

    std::string music() const { return (library->path() / "Music").string(); }
    fs::path data() const { return out.path() / "DATA"; }
    ProgramRun makeDisc(std::vector<std::string> more = {}) const {
        std::vector<std::string> args = {music(), "--out", out.path().string()};
        args.insert(args.end(), more.begin(), more.end());
        return make(args);
    }
    // One snapshot of the window the scripted driver opens on the disc, after the events.
    QJsonObject window(const std::string& events) const {
        // Each call starts a new process with the events on its standard input, so clicks from one
        // call have no effect on the next. The closing "dump" asks for the state as JSON.
        const ProgramRun run =
            runProgram({TUNEBANK_SCRIPT, out.path().string(), "-"}, events + "dump\n");
        // Does not stop the test. If the output is no JSON, the object is empty and later lookups
        // give null, 0 or false.
        EXPECT_EQ(run.status, 0) << run.err;
        return QJsonDocument::fromJson(QByteArray::fromStdString(run.out)).object();
    }

    static std::unique_ptr<TempDir> library;
    TempDir out;
};

std::unique_ptr<TempDir> MakeDisc::library;

std::vector<QString> strings(const QJsonValue& array) {
    std::vector<QString> out;
    for (const QJsonValue& v : array.toArray()) {
        out.push_back(v.toString());
    }
    return out;
}

QColor centreOf(const fs::path& bmp) {
    const QImage image(QString::fromStdString(bmp.string()));
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST_F(MakeDisc, MakesADiscTheMenuShowsAndTheCheckerPasses) {
    const ProgramRun run = makeDisc();
    ASSERT_EQ(run.status, 0) << run.err;
    // Standard output has to be empty even on success; notes about single files go to standard
    // error.
    EXPECT_EQ(run.out, "") << "the check found something";
    const ProgramRun checked = check(out.path());
    EXPECT_EQ(checked.status, 0) << checked.out;
    EXPECT_EQ(checked.out, "");

    const auto bases = baseNamesOf(data() / "Tunebank.ini");
    // Has to stop the test on failure, because bases[0] to bases[3] are used below.
    ASSERT_EQ(bases.size(), 4u);
    const QJsonObject w = window("");
    EXPECT_EQ(w["Form"].toObject()["Caption"].toString(), "Music");
    const QJsonArray captions = w["Label1"].toArray();
    // The caption joins two parts with a space. Without a second part the space stays at the end;
    // "Night Music|(2 CD)" in the catalogue becomes "Night Music (2 CD)".
    EXPECT_EQ(captions[0].toObject()["Caption"].toString(), "Aurora Fields ");
    EXPECT_EQ(captions[1].toObject()["Caption"].toString(), "Night Music (2 CD)");
    EXPECT_EQ(captions[2].toObject()["Caption"].toString(), "Harbour Lights ");
    EXPECT_EQ(captions[3].toObject()["Caption"].toString(), QString(JapaneseFolder) + " ");
    // Four albums fill slots 0 to 3, so the fifth has to be hidden.
    EXPECT_FALSE(captions[4].toObject()["Visible"].toBool());
    for (int i = 0; i < 4; ++i) {
        const QJsonObject cover = w["Image1"].toArray()[i].toObject();
        EXPECT_FALSE(cover["Picture"].isNull()) << i;
        // 65 x 65 pixels: a tile's cover.
        EXPECT_EQ(cover["Width"].toInt(), 975) << i;
        // Sizes are in units of which 15 make a pixel: 65 * 15 = 975.
        EXPECT_EQ(cover["Height"].toInt(), 975) << i;
    }
    // Exact, since this cover started as a PNG, which loses nothing. The next two were JPEG files,
    // where 200 and 220 may shift a little, hence the looser limits.
    EXPECT_EQ(centreOf(data() / (bases[0] + ".BMP")).red(), 220);
    EXPECT_GT(centreOf(data() / (bases[1] + ".BMP")).green(), 180);
    EXPECT_GT(centreOf(data() / (bases[2] + ".BMP")).blue(), 180);

    // Songs in disc and track order, named by their titles; the second disc after the first.
    EXPECT_EQ(strings(window("click Label1 0\n")["lstList"].toObject()["Items"]),
              (std::vector<QString>{"01 Première.", "02 Über.", "03 Coda."}));
    // Both songs are track 1, so the disc number goes in front to keep the names apart and in
    // order.
    EXPECT_EQ(strings(window("click Label1 1\n")["lstList"].toObject()["Items"]),
              (std::vector<QString>{"1-01 Dark", "2-01 Light"}));
    EXPECT_EQ(strings(window("click Label1 2\n")["lstList"].toObject()["Items"]),
              (std::vector<QString>{"01 Blue", "02 Green"}));
    // The number at the start of the file name serves as the track, and the "*" is dropped: "02 -
    // a*b" becomes "02 ab".
    EXPECT_EQ(strings(window("click Label1 3\n")["lstList"].toObject()["Items"]),
              (std::vector<QString>{"01 日本語の歌", "02 ab"}));
    // A cover plays its playlist; a right press shows the album's notes.
    const QJsonObject played = window("click Image1 2\n");
    // The path is compared from its end only, as the part before DATA depends on the temporary
    // folder. It uses backslashes, as the playlists do.
    EXPECT_TRUE(played["Launches"].toArray()[0].toObject()["argument"].toString().endsWith(
        QString::fromStdString("\\DATA\\" + bases[2] + ".M3U")));
    const QJsonObject notes = window("rightclick Image1 3\n")["RTFBox1"].toObject();
    EXPECT_TRUE(notes["Visible"].toBool());
    EXPECT_EQ(notes["ContentKind"].toString(), "RichText");
    EXPECT_TRUE(
        notes["ContentFile"].toString().endsWith(QString::fromStdString(bases[3] + ".RTF")));
    EXPECT_FALSE(window("click Help\n")["RTFBox1"].toObject()["ContentFile"].toString().isEmpty());

    // Covers are 24-bit BMP files; autorun.sh starts the menu in the disc's folder.
    const std::string cover = fileText(data() / (bases[3] + ".BMP"));
    // Guards the read of byte 28 below.
    ASSERT_GT(cover.size(), 30u);
    EXPECT_TRUE(cover.starts_with("BM"));
    // The bit depth is 14 bytes into the info header, which follows the 14-byte file header: 14 +
    // 14 = 28.
    EXPECT_EQ(cover[28], 24);
    struct stat st {};
    ASSERT_EQ(::stat((out.path() / "autorun.sh").c_str(), &st), 0);
    EXPECT_NE(st.st_mode & S_IXUSR, 0u);
    EXPECT_NE(fileText(out.path() / "autorun.sh").find("exec tunebank"), std::string::npos);
    // Neither a Windows program nor a background was asked for, so their files must not appear.
    EXPECT_FALSE(fs::exists(out.path() / "autorun.inf"));
    EXPECT_FALSE(fs::exists(data() / "BG_TBNK.BMP"));
}

TEST_F(MakeDisc, OpensInTheRealWindowWithItsCoversListsAndNotes) {
    ASSERT_EQ(makeDisc().status, 0);
    // Within this test the name fs means this object and hides the namespace alias.
    DiscFileSystem fs(out.path().string());
    RecordingLauncher launcher;
    QtPictureLoader pictures(fs);
    frmMP3 window(fs, launcher, pictures, [](const std::string&) {});
    QtFormView view(window);
    view.load();
    view.activateWindow();
    // Clicks and the grab need a window that is really shown, so the test waits for it and stops
    // if it never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    // geometry() is relative to the parent widget, and the point is used as a position in the
    // view, so this works for controls placed directly in it. The grabbed image counts device
    // pixels, so the same point fits it at a scale of 1.
    const auto centre = [&](const Control& c) { return view.widgetOf(c)->geometry().center(); };

    // The red cover embedded in the first album's songs, as the window draws it.
    const QImage shot = view.grab().toImage();
    const QColor cover = shot.pixelColor(centre(window.Image1[0]));
    // The source colour is 220, 20, 20; the limits leave room for scaling and drawing.
    EXPECT_GT(cover.red(), 200);
    EXPECT_LT(cover.green(), 40);

    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(window.Label1[1]));
    auto* list = view.findChild<QListView*>();
    ASSERT_NE(list, nullptr);
    // Checked before index(1, 0) is read, which needs a second row.
    ASSERT_EQ(list->model()->rowCount(), 2);
    EXPECT_EQ(list->model()->index(1, 0).data().toString(), "2-01 Light");

    QTest::mouseClick(&view, Qt::RightButton, {}, centre(window.Image1[3]));
    auto* notes = view.findChild<QTextEdit*>();
    ASSERT_NE(notes, nullptr);
    EXPECT_TRUE(notes->isVisible());
    const QString text = notes->toPlainText();
    EXPECT_TRUE(text.startsWith(QString(JapaneseFolder) + "\n")) << text.toStdString();
    // The generated songs are so short that their length rounds to 0:00, both singly and in the
    // total.
    EXPECT_TRUE(text.contains("1. 日本語の歌 (0:00)")) << text.toStdString();
    EXPECT_TRUE(text.contains("2 songs, total time 0:00")) << text.toStdString();

    // A click on the notes closes them; they lay over the "?" button.
    QTest::mouseClick(notes->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(notes->isVisible());
    QTest::mouseClick(&view, Qt::LeftButton, {}, centre(window.Help));
    EXPECT_TRUE(notes->isVisible());
    EXPECT_TRUE(notes->toPlainText().contains("To play an album"))
        << notes->toPlainText().toStdString();
}

TEST_F(MakeDisc, ASecondRunChangesNothingAndAnEditedNoteSurvives) {
    ASSERT_EQ(makeDisc().status, 0);
    const Tree first = treeOf(out.path());
    const ProgramRun again = makeDisc();
    EXPECT_EQ(again.status, 0) << again.err;
    // Compares inodes and times as well as bytes, so writing the same content again would fail.
    EXPECT_EQ(treeOf(out.path()), first);

    const std::string base = baseNamesOf(data() / "Tunebank.ini").at(0);
    const fs::path notes = data() / (base + ".RTF");
    // The temporary stream is flushed and closed at the end of this statement, before the next run
    // reads the file.
    std::ofstream(notes, std::ios::binary) << "{\\rtf1 My own notes.}";
    const ProgramRun kept = makeDisc();
    EXPECT_EQ(kept.status, 0) << kept.err;
    EXPECT_EQ(fileText(notes), "{\\rtf1 My own notes.}");
    // The run still succeeds, but it has to say on standard error which file it kept.
    EXPECT_NE(kept.err.find(base + ".RTF: keep"), std::string::npos) << kept.err;

    const ProgramRun forced = makeDisc({"--force"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_NE(fileText(notes).find("Aurora Fields"), std::string::npos);
}

TEST_F(MakeDisc, KeepsTheAuthorsCatalogueLines) {
    ASSERT_EQ(makeDisc().status, 0);
    const fs::path catalogue = data() / "Tunebank.ini";
    std::string text = fileText(catalogue);
    const std::string base = baseNamesOf(catalogue).at(2);
    const auto line = text.find(base + ";Harbour Lights");
    ASSERT_NE(line, std::string::npos) << text;
    // 15 is the length of ";Harbour Lights", so exactly the base name and title are replaced and
    // the rest of the line stays.
    text.replace(line, base.size() + 15, base + ";Harbour &Lights;B");
    // Done after the edit above, because a title of another length shifts the text and would make
    // the offset in line wrong. Stopping at the CR keeps the line's ending.
    text.replace(0, text.find('\r'), "My Own Title");
    std::ofstream(catalogue, std::ios::binary) << text;
    // Runs without --force: the edited title, caption and bold style have to survive an ordinary
    // run.
    ASSERT_EQ(makeDisc().status, 0);
    const QJsonObject w = window("");
    EXPECT_EQ(w["Form"].toObject()["Caption"].toString(), "My Own Title");
    EXPECT_EQ(w["Label1"].toArray()[2].toObject()["Caption"].toString(), "Harbour &Lights ");
    EXPECT_TRUE(w["Label1"].toArray()[2].toObject()["FontBold"].toBool());
    EXPECT_EQ(w["Label1"].toArray()[0].toObject()["Caption"].toString(), "Aurora Fields ");
}

TEST_F(MakeDisc, DryRunPrintsThePlanAndWritesNothing) {
    const fs::path fresh = out.path() / "not yet";
    const ProgramRun run = make({music(), "--out", fresh.string(), "--dry-run"});
    EXPECT_EQ(run.status, 0) << run.err;
    // Not even the output folder may be created.
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_NE(run.out.find(";Aurora Fields"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(";Night Music|(2 CD)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("write: DATA/Tunebank.ini"), std::string::npos) << run.out;
}

TEST_F(MakeDisc, OptionsShapeTheDisc) {
    // The inputs lie beside the disc folder, not in it, so they cannot be mistaken for files of
    // the disc.
    const fs::path background = out.path() / "bg.png";
    std::ofstream(background, std::ios::binary) << pictureBytes(QColor(10, 200, 10), 300, "PNG");
    const fs::path exe = out.path() / "tb.exe";
    std::ofstream(exe, std::ios::binary) << "MZ program";
    const fs::path disc = out.path() / "disc";
    const ProgramRun run =
        make({music(), "--out", disc.string(), "--data-at-top", "--title", "Mix & Match\r\nopen=x",
              "--columns", "2", "--order", "title", "--style", "b3", "--cover-size", "40x30",
              "--background", background.string(), "--windows-program", exe.string(), "--link"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_TRUE(fs::exists(disc / "Tunebank.ini"));
    EXPECT_FALSE(fs::exists(disc / "DATA"));
    const auto lines = fileText(disc / "Tunebank.ini");
    // A line end in the title cannot add a line to the catalogue or to autorun.inf.
    EXPECT_TRUE(lines.starts_with("Mix & Match  open=x\r\n2\r\n")) << lines;
    // By title: Aurora, Harbour, Night, then the untagged album.
    const auto bases = baseNamesOf(disc / "Tunebank.ini");
    // Index 1 because of the order by title; by artist this album would be at 2. The style given
    // as b3 is written as B3.
    EXPECT_NE(lines.find(bases[1] + ";Harbour Lights;B3"), std::string::npos) << lines;
    const QImage cover(QString::fromStdString((disc / (bases[0] + ".BMP")).string()));
    EXPECT_EQ(cover.width(), 30); // the square picture fits 40 x 30 at 30 x 30
    // Unlike the covers, the background keeps its own size.
    EXPECT_EQ(QImage(QString::fromStdString((disc / "BG_TBNK.BMP").string())).size(),
              QSize(300, 300));
    EXPECT_EQ(fileText(disc / "tunebank.exe"), "MZ program");
    const std::string inf = fileText(disc / "autorun.inf");
    EXPECT_NE(inf.find("open=tunebank.exe"), std::string::npos) << inf;
    EXPECT_NE(inf.find("label=Mix & Match  open=x\r\n"), std::string::npos) << inf;
    EXPECT_EQ(inf.find("\nopen=x"), std::string::npos) << inf;
    // Linked, not copied.
    struct stat song {};
    struct stat source {};
    ASSERT_EQ(::stat((disc / bases[1] / "01 Blue.mp3").c_str(), &song), 0);
    ASSERT_EQ(::stat((library->path() / "Music/Harbour/Blue.mp3").c_str(), &source), 0);
    // stat follows links, so equal inodes show that both names lead to the same file, which a copy
    // could not do.
    EXPECT_EQ(song.st_ino, source.st_ino);
    EXPECT_EQ(check(disc).status, 0);
}

TEST_F(MakeDisc, InPlaceLeavesTheSongsWhereTheyAre) {
    // A disc folder of its own, with one album in it.
    const fs::path disc = out.path() / "disc";
    fs::create_directories(disc);
    // Without the recursive option this copies only the files directly in the folder, which is
    // enough for this album: two songs and cover.jpg.
    fs::copy(library->path() / "Music/Harbour", disc / "Harbour");
    // A name no playlist line can hold.
    fs::copy(disc / "Harbour/Blue.mp3", disc / "Harbour/Two\nLines.mp3");
    // Taken after the last change to the songs and before the tool runs, so any later difference
    // is the tool's doing.
    const Tree songs = treeOf(disc);
    const ProgramRun run = make({disc.string(), "--in-place"});
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    EXPECT_NE(run.err.find("Lines.mp3: a control character in its name"), std::string::npos)
        << run.err;
    // The Harbour folder is an entry too, and its time has to stay the same, so nothing may be
    // created inside it.
    for (const auto& [name, state] : songs) {
        EXPECT_EQ(treeOf(disc).at(name), state) << name;
    }
    const std::string base = baseNamesOf(disc / "Tunebank.ini").at(0);
    // Paths are relative to the disc and use backslashes. The file with a line feed in its name is
    // left out, as it would split into two lines.
    EXPECT_EQ(fileText(disc / (base + ".M3U")), "Harbour\\Blue.mp3\r\nHarbour\\Green.mp3\r\n");
    const Tree made = treeOf(disc);
    EXPECT_EQ(make({disc.string(), "--in-place"}).status, 0);
    EXPECT_EQ(treeOf(disc), made);
}

} // namespace
} // namespace tb::testing
