// tunebank-make on input it cannot use, where it cannot write, and on libraries of a test's own.
#include "Library.h"
#include "support/ManPage.h"

#include <QColor>
#include <QImage>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tb::testing {
namespace {

namespace fs = std::filesystem;

// Case counts, and an empty part is found in any text.
bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// No temporary file of the tool's anywhere below the folder.
void expectNoTemporaryFiles(const fs::path& dir) {
    // The folder must exist, as the iterator throws on a missing one. Folders are looked at as
    // well as files.
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        EXPECT_FALSE(e.path().filename().string().starts_with(".tbmake-")) << e.path();
    }
}

// Each test gets a temporary folder of its own. The source Music and the output disc lie side by
// side in it, so neither is inside the other unless a test asks for that.
class BadInput : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp keeps the test's body from running, so this holds for the tests of plain
        // usage too.
        if (!haveEncoders()) {
            GTEST_SKIP() << "flac, lame or oggenc is not installed";
        }
    }
    // One good album of two songs below Music/Good.
    void goodAlbum() const {
        // The loop variable is a std::string, not a const char*, so that the comparison with "One"
        // below compares text and not pointers.
        for (const std::string title : {"One", "Two"}) {
            const fs::path song = dir.path() / "Music/Good" / (title + ".mp3");
            writeSong(song);
            // The file has to be there before it is tagged. The track numbers set the order that
            // the playlist is later expected to have.
            tagSong(song, {.album = "Good Album",
                           .artist = "Band",
                           .title = title,
                           .track = title == "One" ? 1 : 2});
        }
    }
    std::string music() const { return (dir.path() / "Music").string(); }
    // Only names the folder and does not make it, so a test can take its existence as proof that
    // the tool wrote something.
    fs::path disc() const { return dir.path() / "disc"; }

    TempDir dir;
};

TEST_F(BadInput, AMissingSourceIsNamedAndNothingIsWritten) {
    const ProgramRun run = make({(dir.path() / "nowhere").string(), "--out", disc().string()});
    // Status 2 alone does not say that nothing was made: a run that leaves out some songs and
    // finishes the disc ends with it too. Hence the look at the folder below.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(has(run.err, "nowhere")) << run.err;
    EXPECT_TRUE(has(run.err, "No such file or directory")) << run.err;
    EXPECT_FALSE(fs::exists(disc()));
}

TEST_F(BadInput, BadUsageSaysWhatIsWrong) {
    // With a usable source in place, the arguments are the only thing wrong in each case.
    goodAlbum();
    // Each row pairs the arguments with words the message must hold. The last three rows are about
    // places: the output inside a source, a source inside the output, and one source inside
    // another.
    for (const auto& [args, says] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{music()}, "no --out"},
             {{"--out", disc().string()}, "no SOURCE"},
             {{music(), "--out", disc().string(), "--columns", "17"}, "--columns"},
             {{music(), "--out", disc().string(), "--order", "colour"}, "--order"},
             {{music(), "--out", disc().string(), "--split", "--pick"}, "exclude"},
             {{music(), "--out", disc().string(), "--bogus"}, "unknown option --bogus"},
             {{music(), "--out", (dir.path() / "Music/Good/disc").string()}, "inside the source"},
             {{music(), "--out", dir.path().string()}, "inside --out"},
             {{music(), (dir.path() / "Music/Good").string(), "--out", disc().string()},
              "overlap"}}) {
        const ProgramRun run = make(args);
        EXPECT_EQ(run.status, 2) << says;
        EXPECT_TRUE(has(run.err, says)) << run.err;
    }
    // Looked at once after all the rows, so a single refused run that made either folder fails the
    // test.
    EXPECT_FALSE(fs::exists(disc()));
    EXPECT_FALSE(fs::exists(dir.path() / "Music/Good/disc"));
}

TEST_F(BadInput, HelpListsEveryOptionOfTheManPage) {
    const ProgramRun run = make({"--help"});
    EXPECT_EQ(run.status, 0);
    const auto documented = manPageOptions(TUNEBANK_MAN_DIR "/tunebank-make.1");
    // Without this lower bound, a manual page from which no option could be read would match a
    // help text from which none could be read either.
    EXPECT_GE(documented.size(), 19u);
    // Equality works both ways: an option missing from the help fails, and so does one missing
    // from the manual page.
    EXPECT_EQ(optionsIn(run.out), documented);
}

TEST_F(BadInput, UnreadableSongsAreNamedLeftOutAndTheRestIsMade) {
    goodAlbum();
    // A song by its extension only: 3000 equal bytes.
    dir.write("Music/Good/noise.mp3", std::string(3000, '\x5A'));
    const std::string flac = fileText(dir.path() / "Music/Good/One.mp3");
    const fs::path cut = dir.path() / "Music/Good/cut.flac";
    writeSong(cut);
    // A FLAC file starts with a 4-byte mark, a 4-byte block header and 34 bytes of stream
    // information, so a cut at 20 bytes ends inside that information.
    fs::resize_file(cut, 20);
    const ProgramRun run = make({music(), "--out", disc().string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(has(run.err, "noise.mp3")) << run.err;
    EXPECT_TRUE(has(run.err, "cut.flac")) << run.err;
    // The good songs are on the disc, and it passes the check.
    const auto bases = baseNamesOf(disc() / "DATA/Tunebank.ini");
    // An assertion that stops the test, because bases[0] is read below.
    ASSERT_EQ(bases.size(), 1u);
    // The whole playlist is compared: the two bad files may leave neither a row nor a gap in the
    // numbers.
    EXPECT_EQ(fileText(disc() / "DATA" / (bases[0] + ".M3U")),
              bases[0] + "\\01 One.mp3\r\n" + bases[0] + "\\02 Two.mp3\r\n");
    EXPECT_EQ(check(disc()).status, 0);
}

TEST_F(BadInput, BrokenTagsFallBackToTheFilesName) {
    goodAlbum();
    // An ID3v2 header whose frames are noise, before real MPEG audio.
    const fs::path song = dir.path() / "Music/Good/03 - Third Song.mp3";
    writeSong(song);
    std::string bytes = fileText(song);
    // The length of 10 must be given, since a plain literal would end at its first zero byte. The
    // last four header bytes hold the tag's size at seven bits each: 2 * 128 + 0 = 256, just the
    // noise that follows.
    const std::string noise =
        std::string("ID3\x03\x00\x00\x00\x00\x02\x00", 10) + std::string(256, '\xEE');
    // The song was read into bytes before this line empties the file. The unnamed stream closes at
    // the end of the statement, so the tool finds the file complete.
    std::ofstream(song, std::ios::binary) << noise + bytes;
    const ProgramRun run = make({music(), "--out", disc().string()});
    EXPECT_LE(run.status, 2) << run.err;
    // Two outcomes will do: the song is named as a problem, or it is taken with the number and
    // title from its file name. The disc has to pass the check in both.
    if (run.status == 2) {
        EXPECT_TRUE(has(run.err, "03 - Third Song.mp3")) << run.err;
    } else {
        // at(0) throws if the catalogue has no album, which fails the test instead of reading past
        // the end.
        const auto bases = baseNamesOf(disc() / "DATA/Tunebank.ini");
        EXPECT_TRUE(has(fileText(disc() / "DATA" / (bases.at(0) + ".M3U")), "03 Third Song.mp3"));
    }
    EXPECT_EQ(check(disc()).status, 0);
}

TEST_F(BadInput, ACoverThatIsNoPictureIsNamedAndOneIsDrawn) {
    goodAlbum();
    const fs::path song = dir.path() / "Music/Good/One.mp3";
    // Only the first four bytes are those of a PNG file, so a look at the start alone would take
    // this for a picture.
    tagSong(song, {.album = "Good Album",
                   .artist = "Band",
                   .title = "One",
                   .track = 1,
                   .cover = "\x89PNG but not at all"});
    // The picture in the folder is broken as well, so neither the song nor the folder has a cover
    // to give.
    dir.write("Music/Good/cover.jpg", "no JPEG either");
    const ProgramRun run = make({music(), "--out", disc().string()});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(has(run.err, "cover")) << run.err;
    EXPECT_TRUE(has(run.err, "cover.jpg")) << run.err;
    EXPECT_EQ(check(disc()).status, 0);
}

TEST_F(BadInput, MoreThanTwentyFourAlbumsAreNeverDroppedSilently) {
    for (int i = 1; i <= 25; ++i) {
        // No tags are set here, so the 25 albums differ by their folders alone.
        const fs::path song = dir.path() / "Music" / ("Album " + std::to_string(i)) / "a.wav";
        writeSong(song, 0.05);
    }
    // With neither way out chosen, the run must refuse, give the count, name both options and
    // write nothing.
    const ProgramRun refused = make({music(), "--out", disc().string()});
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(has(refused.err, "25 albums")) << refused.err;
    EXPECT_TRUE(has(refused.err, "--split")) << refused.err;
    EXPECT_TRUE(has(refused.err, "--pick")) << refused.err;
    EXPECT_FALSE(fs::exists(disc()));

    const ProgramRun split =
        make({music(), "--out", disc().string(), "--split", "--order", "folder"});
    EXPECT_EQ(split.status, 0) << split.err;
    // 25 albums make a full disc of 24 and a second one with the last album, each in a numbered
    // folder below the output.
    EXPECT_EQ(baseNamesOf(disc() / "1/DATA/Tunebank.ini").size(), 24u);
    EXPECT_EQ(baseNamesOf(disc() / "2/DATA/Tunebank.ini").size(), 1u);
    // The title line is the source folder's name with the disc's place in the set.
    EXPECT_TRUE(fileText(disc() / "2/DATA/Tunebank.ini").starts_with("Music (2 of 2)\r\n"));
    // Each numbered folder is a complete disc, so the check is given that folder and not the one
    // above it.
    EXPECT_EQ(check(disc() / "2").status, 0);

    // A folder of its own, since the other output already holds the split discs.
    const fs::path picked = dir.path() / "picked";
    const ProgramRun pick =
        make({music(), "--out", picked.string(), "--pick", "--order", "folder"});
    EXPECT_EQ(pick.status, 0) << pick.err;
    EXPECT_EQ(baseNamesOf(picked / "DATA/Tunebank.ini").size(), 24u);
    EXPECT_TRUE(has(pick.err, "left out")) << pick.err;
    // In plain text order "Album 9" would come last and be the one left out. Naming Album 25 shows
    // that the folders are taken in the order of their numbers.
    EXPECT_TRUE(has(pick.err, "Album 25")) << pick.err;
}

// Albums found in a library made for the test alone.
class Albums : public BadInput {};

TEST_F(Albums, FoldersOfOneAlbumWithDiscNumbersAreOneAlbum) {
    // Not named as disc folders, but tagged as the two discs of one album; the cover is an
    // ID3v2 picture.
    int number = 0;
    for (const char* part : {"Part One", "Part Two"}) {
        ++number;
        const fs::path song = dir.path() / "Music/Opera" / part / "a.mp3";
        writeSong(song);
        // Both songs are track 1, so only the disc number tells their places apart. The second has
        // no picture, which leaves the first one's for the whole album.
        tagSong(song, {.album = "The Opera",
                       .title = part,
                       .disc = number,
                       .track = 1,
                       .cover = number == 1 ? pictureBytes(QColor(200, 200, 20), 64, "PNG") : ""});
    }
    ASSERT_EQ(make({music(), "--out", disc().string()}).status, 0);
    const auto bases = baseNamesOf(disc() / "DATA/Tunebank.ini");
    ASSERT_EQ(bases, std::vector<std::string>{"THEOPERA"});
    EXPECT_NE(fileText(disc() / "DATA/Tunebank.ini").find("THEOPERA;The Opera|(2 CD)"),
              std::string::npos);
    // The disc number goes before the track number: without it both names would start with 01.
    EXPECT_EQ(fileText(disc() / "DATA/THEOPERA.M3U"),
              "THEOPERA\\1-01 Part One.mp3\r\nTHEOPERA\\2-01 Part Two.mp3\r\n");
    const QImage cover(QString::fromStdString((disc() / "DATA/THEOPERA.BMP").string()));
    // A picture of one colour keeps that colour when it is scaled. If the file could not be
    // loaded, pixelColor gives an invalid colour and the comparison fails.
    EXPECT_EQ(cover.pixelColor(32, 32), QColor(200, 200, 20));
}

TEST_F(Albums, TwoSourcesOfOneNameGiveAllTheirAlbumsAndKeepTheirNames) {
    // Everything from Music downwards is the same in both sources; only the folders above differ.
    for (const char* source : {"a/Music/Same", "b/Music/Same"}) {
        writeSong(dir.path() / source / "01.wav", 0.05);
    }
    const std::vector<std::string> args = {(dir.path() / "a/Music").string(),
                                           (dir.path() / "b/Music").string(), "--out",
                                           disc().string()};
    ASSERT_EQ(make(args).status, 0);
    const auto bases = baseNamesOf(disc() / "DATA/Tunebank.ini");
    EXPECT_EQ(bases, (std::vector<std::string>{"SAME", "SAME2"}));
    // The second run knows each album by its own key.
    const Tree made = treeOf(disc());
    // The same run over its own output must change nothing. If both albums shared one key, the
    // names SAME and SAME2 could not be given back to the right ones.
    EXPECT_EQ(make(args).status, 0);
    EXPECT_EQ(treeOf(disc()), made);
}

// A file system of its own, when this test may mount one: read-only, or of 1 MB.
class SmallDisk {
public:
    SmallDisk(const fs::path& at, const std::string& options) : at_(at) {
        // The mount point has to exist before anything can be mounted on it.
        fs::create_directories(at);
        // Mounting needs root, so others do not even try. A failure is no error here: the caller
        // asks mounted() and takes another way or skips.
        mounted_ = ::getuid() == 0 &&
                   ::mount("tunebank-test", at.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        // Only a mount of its own is undone. In the tests the object is a local variable, so this
        // happens before the fixture's temporary folder is destroyed.
        if (mounted_) {
            ::umount(at_.c_str());
        }
    }
    // A copy would unmount the same place a second time.
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

private:
    fs::path at_;
    bool mounted_ = false;
};

TEST_F(BadInput, AFolderThatCannotBeWrittenIsNamedBeforeAnyWork) {
    goodAlbum();
    const fs::path locked = dir.path() / "locked";
    SmallDisk readOnly(locked, "ro,size=1m");
    // Root writes through permissions: it needs the read-only mount.
    if (!readOnly.mounted()) {
        if (::getuid() == 0) {
            GTEST_SKIP() << "cannot mount a read-only file system here";
        }
        // Without root the permissions do the same work: the folder can be listed and entered, but
        // nothing can be made in it.
        fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const ProgramRun run = make({music(), "--out", (locked / "disc").string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(has(run.err, (locked / "disc").string())) << run.err;
    EXPECT_FALSE(fs::exists(locked / "disc"));
    if (!readOnly.mounted()) {
        // The checks above are EXPECT and not ASSERT, so the rights are given back even after one
        // of them fails.
        fs::permissions(locked, fs::perms::owner_all);
    }
}

TEST_F(BadInput, AFullDiskIsToldAndLeavesNoHalfWrittenFile) {
    // A song of 2 MB does not fit on a disk of 1 MB.
    const fs::path big = dir.path() / "Music/Big/01 - Long.wav";
    // The song lies outside the small disk, so only the copy runs out of space.
    writeSong(big, 130);
    const fs::path small = dir.path() / "small";
    SmallDisk disk(small, "size=1m");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small file system here; the writer's own test fills one";
    }
    const ProgramRun run = make({music(), "--out", (small / "disc").string()});
    // Here the status is 1, a failure in the midst of the work, and not the 2 of a run refused at
    // the start or of unusable songs.
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(has(run.err, "No space left on device")) << run.err;
    // The message names the file by its name on the disc, without the dash of the source's name.
    EXPECT_TRUE(has(run.err, "01 Long.wav")) << run.err;
    // The whole small disk is searched, as a temporary file might be left at any depth.
    expectNoTemporaryFiles(small);
    EXPECT_FALSE(fs::exists(small / "disc/DATA/Big/01 Long.wav"));
}

} // namespace
} // namespace tb::testing
