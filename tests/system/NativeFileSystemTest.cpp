/*
 * Runs NativeFileSystem against real files on a system with "/" as separator, asking for them by
 * backslash paths. Each test writes files through TempDir, names them with disc() and compares
 * what isFile, read, readLines and nativePath say. The first tests cover how a path finds its
 * file: separators, case, links and length. The later ones cover what counts as a file and how
 * reading stops at a byte limit without giving out half a line.
 */
#include "system/NativeFileSystem.h"

#include "support/TempDir.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tb {
namespace {

using namespace std::string_literals;
using testing::TempDir;

// GoogleTest builds a new fixture for every test, so each starts with an empty folder that goes
// when the test ends.
class NativeFileSystemTest : public ::testing::Test {
protected:
    // discPath() has no final backslash, so one is added here.
    std::string disc(const std::string& rel) const { return dir.discPath() + "\\" + rel; }

    TempDir dir;
    NativeFileSystem fs;
};

TEST_F(NativeFileSystemTest, BackslashesAreFolderSeparators) {
    // This path need not exist, as only its text is converted; the file written below then goes
    // through a real lookup.
    EXPECT_EQ(NativeFileSystem::mappedPath("\\media\\disc\\DATA\\ROCK.M3U"),
              "/media/disc/DATA/ROCK.M3U");
    dir.write("DATA/ROCK.M3U", "ROCK\\01.mp3\n");
    EXPECT_TRUE(fs.isFile(disc("DATA\\ROCK.M3U")));
    EXPECT_EQ(fs.nativePath(disc("DATA\\ROCK.M3U")), (dir.path() / "DATA/ROCK.M3U").string());
}

TEST_F(NativeFileSystemTest, CurrentDirectoryInTheDiscsForm) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::string current = fs.currentDirectory();
    // Put back before the check, as the current directory belongs to the whole process and TempDir
    // is about to delete this one.
    std::filesystem::current_path(before);
    // The system reports the current directory with links resolved, and the temporary folder may
    // lie behind one, hence canonical.
    EXPECT_EQ(current, TempDir::toDisc(std::filesystem::canonical(dir.path()).string()));
}

TEST_F(NativeFileSystemTest, NamesAreLookedUpIgnoringCaseFolderByFolder) {
    dir.write("data/covers/rock.bmp", "BM");
    // A letter outside ASCII, so folding only A to Z would miss it.
    dir.write("\u00e4rger.m3u", "x");
    EXPECT_TRUE(fs.isFile(disc("DATA\\COVERS\\ROCK.BMP")));
    EXPECT_TRUE(fs.isFile(disc("Data\\Covers\\Rock.Bmp")));
    EXPECT_TRUE(fs.isFile(disc("\u00c4RGER.M3U")));
    EXPECT_EQ(fs.nativePath(disc("DATA\\COVERS\\ROCK.BMP")),
              (dir.path() / "data/covers/rock.bmp").string());
    const auto read = fs.read(disc("DATA\\COVERS\\ROCK.BMP"), 100);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->bytes, "BM");
    // One name is missing in a folder that exists, the other lies in a folder that does not.
    EXPECT_FALSE(fs.isFile(disc("DATA\\COVERS\\JAZZ.BMP")));
    EXPECT_FALSE(fs.isFile(disc("NOWHERE\\ROCK.BMP")));
}

TEST_F(NativeFileSystemTest, ExactNameWinsOverOtherCases) {
    // Three files that differ only in case, which needs a file system that tells case apart.
    dir.write("pop.m3u", "lower");
    dir.write("POP.M3U", "upper");
    dir.write("Pop.m3u", "mixed");
    EXPECT_EQ(fs.read(disc("pop.m3u"), 100)->bytes, "lower");
    EXPECT_EQ(fs.read(disc("Pop.m3u"), 100)->bytes, "mixed");
    // None written this way: the first name in byte order, whatever order the folder lists.
    EXPECT_EQ(fs.read(disc("pOP.M3U"), 100)->bytes, "upper");
}

TEST_F(NativeFileSystemTest, LinksAndParentFoldersAreWalkedIgnoringCase) {
    dir.write("sub/rock.m3u", "x");
    // The target "." is relative to the link's own folder, so Loop leads back to the disc's
    // folder.
    std::filesystem::create_directory_symlink(".", dir.path() / "Loop");
    // As deep as the system follows links; each Loop is the disc's own folder again.
    std::string deep;
    std::string native = dir.path().string();
    for (int i = 0; i < 30; ++i) {
        deep += "LOOP\\SUB\\..\\";
        // The expected path keeps each link and ".." as a step and corrects only the case; it is
        // not shortened to sub/rock.m3u.
        native += "/Loop/sub/..";
    }
    EXPECT_TRUE(fs.isFile(disc(deep + "SUB\\ROCK.M3U")));
    EXPECT_EQ(fs.nativePath(disc(deep + "SUB\\ROCK.M3U")), native + "/sub/rock.m3u");
}

TEST_F(NativeFileSystemTest, PathLongerThanAnySystemNamesIsNoFile) {
    dir.write("sub/rock.m3u", "x");
    std::string longer;
    // Each round adds 7 characters and leads back to where it began, so the loop ends at 586 * 7 =
    // 4102. The path would still name the file written above, and only its length rules it out.
    while (longer.size() < 4096) {
        longer += "SUB\\..\\";
    }
    const std::string path = disc(longer + "SUB\\ROCK.M3U");
    EXPECT_FALSE(fs.isFile(path));
    EXPECT_FALSE(fs.read(path, 100));
    // Not looked up folder by folder: named as written.
    EXPECT_EQ(fs.nativePath(path), NativeFileSystem::mappedPath(path));
}

TEST_F(NativeFileSystemTest, OnlyOrdinaryFilesAreFiles) {
    // A folder with a file's name, asked for below in its own spelling and in another case.
    dir.folder("Tunebank.ini");
    dir.write("real.m3u", "x");
    // The link itself exists but its target does not, so finding the name in the folder is not
    // enough. The second link has a target and counts as a file.
    std::filesystem::create_symlink(dir.path() / "gone.m3u", dir.path() / "dangling.m3u");
    std::filesystem::create_symlink(dir.path() / "real.m3u", dir.path() / "link.m3u");

    EXPECT_FALSE(fs.isFile(disc("Tunebank.ini")));
    EXPECT_FALSE(fs.isFile(disc("TUNEBANK.INI")));
    EXPECT_FALSE(fs.read(disc("Tunebank.ini"), 100));
    EXPECT_FALSE(fs.readLines(disc("Tunebank.ini"), 100));
    EXPECT_FALSE(fs.isFile(disc("dangling.m3u")));
    EXPECT_FALSE(fs.read(disc("dangling.m3u"), 100));
    EXPECT_TRUE(fs.isFile(disc("LINK.M3U")));
    // An empty name leaves the disc's folder with a final backslash.
    EXPECT_FALSE(fs.isFile(disc("")));
    // A NUL byte from a damaged catalogue must not name the file before it.
    const std::string withNul = disc("real.m3u") + std::string(1, '\0') + "x.M3U";
    EXPECT_FALSE(fs.isFile(withNul));
    EXPECT_FALSE(fs.read(withNul, 100));
}

TEST_F(NativeFileSystemTest, FifoIsNotReadAndDoesNotBlock) {
    const std::string fifo = (dir.path() / "stream.m3u").string();
    // An ASSERT, since without the fifo the checks below would pass for a name that is merely
    // missing.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(fs.isFile(disc("STREAM.M3U")));
    // Nobody writes to it: a blocking open or read would never return.
    EXPECT_FALSE(fs.read(disc("stream.m3u"), 100));
    EXPECT_FALSE(fs.readLines(disc("STREAM.M3U"), 100));
}

TEST_F(NativeFileSystemTest, ReadStopsAtTheLimitAndSaysSo) {
    dir.write("ten.txt", "0123456789");
    struct Case {
        std::size_t limit;
        std::string bytes;
        bool truncated;
    };
    // The edge is at the file's size: limit 10 takes all ten bytes and is not truncated, limit 9
    // loses one and is. Limit 0 still succeeds, with no bytes and truncated set.
    for (const Case& c : std::vector<Case>{{100, "0123456789", false},
                                           {10, "0123456789", false},
                                           {9, "012345678", true},
                                           {1, "0", true},
                                           {0, "", true}}) {
        SCOPED_TRACE("limit " + std::to_string(c.limit));
        const auto read = fs.read(disc("ten.txt"), c.limit);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->bytes, c.bytes);
        EXPECT_EQ(read->truncated, c.truncated);
    }
    dir.write("empty.txt", "");
    const auto empty = fs.read(disc("empty.txt"), 0);
    ASSERT_TRUE(empty);
    // Nothing was left out of an empty file, so even limit 0 does not make it truncated.
    EXPECT_FALSE(empty->truncated);
}

TEST_F(NativeFileSystemTest, ReadLinesDropsTheLineCutByTheLimit) {
    dir.write("songs.m3u", "one\r\ntwo\r\nthree\r\n");
    const auto whole = fs.readLines(disc("songs.m3u"), 1000);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->lines, (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(whole->truncated);

    // "one" and "two" take 5 bytes each with their line ends, so 12 bytes end after the "th" of
    // "three", which must not appear as a line.
    const auto cut = fs.readLines(disc("songs.m3u"), 12);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->lines, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(cut->truncated);

    // Cut inside a two-byte character of the second line: still UTF-8, not Windows-1252.
    dir.write("utf8.m3u", "\u00e9t\u00e9\n\u00e0 la\n");
    // The first line takes 6 bytes, so the seventh is the first half of the two-byte letter that
    // opens the second.
    const auto cutUtf8 = fs.readLines(disc("utf8.m3u"), 7);
    ASSERT_TRUE(cutUtf8);
    EXPECT_EQ(cutUtf8->lines, (std::vector<std::string>{"\u00e9t\u00e9"}));
}

TEST_F(NativeFileSystemTest, ReadLinesOfCutUtf16KeepsWholeLinesOnly) {
    // U+0A41 is 41 0A in little-endian order: a line-feed byte that is no line end.
    const std::string bytes = "\xFF\xFE"
                              "o\0n\0e\0\r\0\n\0\x41\x0A"
                              "b\0\r\0\n\0t\0h\0r\0e\0e\0"s;
    dir.write("wide.m3u", bytes);
    // The byte order mark and the first line end at byte 12, and U+0A41 fills bytes 12 and 13.
    // Limit 14 therefore ends on its 0A byte, 15 and 17 split a character, and 16 stops just
    // before the carriage return.
    for (std::size_t limit = 14; limit < 18; ++limit) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        const auto cut = fs.readLines(disc("wide.m3u"), limit);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->lines, (std::vector<std::string>{"one"}));
    }
    // From the second line's carriage return on, that line is whole.
    for (std::size_t limit : {18u, 21u}) {
        // Limit 18 ends right after the carriage return; 21 cuts the first letter of "three" in
        // half, and that line is dropped.
        SCOPED_TRACE("limit " + std::to_string(limit));
        const auto cut = fs.readLines(disc("wide.m3u"), limit);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->lines, (std::vector<std::string>{"one", "\u0a41b"}));
    }
}

} // namespace
} // namespace tb
