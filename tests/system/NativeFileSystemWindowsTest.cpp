// What Windows' own file names bring: case is ignored by the system, drive roots end in a
// backslash, device names and over-long paths, names beyond the system's code page.
#include "support/TempDir.h"
#include "system/NativeFileSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace tb {
namespace {

using testing::TempDir;

class NativeFileSystemWindowsTest : public ::testing::Test {
protected:
    std::string disc(const std::string& rel) const { return dir.discPath() + "\\" + rel; }

    TempDir dir;
    NativeFileSystem fs;
};

TEST_F(NativeFileSystemWindowsTest, DiscPathsAreTheSystemsOwn) {
    dir.write("DATA/rock.bmp", "BM");
    dir.write("\u00e4rger \u65e5\u672c.m3u", "x");
    // Named as the disc holds it, for messages; a name not there stays as it was asked for.
    EXPECT_EQ(fs.nativePath(disc("data\\ROCK.BMP")), disc("DATA\\rock.bmp"));
    EXPECT_EQ(fs.nativePath(disc("DATA\\JAZZ.BMP")), disc("DATA\\JAZZ.BMP"));
    EXPECT_TRUE(fs.isFile(disc("data\\ROCK.BMP")));
    EXPECT_TRUE(fs.isFile(disc("\u00c4RGER \u65e5\u672c.M3U")));
    EXPECT_EQ(fs.read(disc("\u00e4rger \u65e5\u672c.m3u"), 10)->bytes, "x");
    EXPECT_FALSE(fs.isFile(disc("DATA\\JAZZ.BMP")));
    EXPECT_FALSE(fs.isFile(disc("NOWHERE\\ROCK.BMP")));
}

TEST_F(NativeFileSystemWindowsTest, CurrentDirectoryAndDriveRoot) {
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    const std::string current = fs.currentDirectory();
    std::filesystem::current_path(dir.path().root_path());
    const std::string root = fs.currentDirectory();
    std::filesystem::current_path(before);
    EXPECT_EQ(current, dir.discPath());
    // A drive's root is named with its separator, as the logic expects of a root.
    ASSERT_EQ(root.size(), 3u) << root;
    EXPECT_EQ(root.substr(1), ":\\");
}

TEST_F(NativeFileSystemWindowsTest, OnlyOrdinaryFilesAreFiles) {
    dir.folder("Tunebank.ini");
    dir.write("real.m3u", "x");
    EXPECT_FALSE(fs.isFile(disc("TUNEBANK.INI")));
    EXPECT_FALSE(fs.read(disc("Tunebank.ini"), 100));
    EXPECT_FALSE(fs.isFile(disc("")));
    EXPECT_FALSE(fs.isFile(""));
    // A NUL byte from a damaged catalogue must not name the file before it.
    const std::string withNul = disc("real.m3u") + std::string(1, '\0') + "x.M3U";
    EXPECT_FALSE(fs.isFile(withNul));
    EXPECT_FALSE(fs.read(withNul, 100));
}

TEST_F(NativeFileSystemWindowsTest, DeviceNamesAreNoFilesAndDoNotBlock) {
    // Each would open a device in any folder: the console would wait for a key for ever.
    for (const char* name : {"CON", "con.m3u", "NUL", "Nul.txt", "AUX.BMP", "PRN", "COM1",
                             "lpt9.rtf", "CONIN$", "CONOUT$", "COM\u00b9.m3u", "con .m3u"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(fs.isFile(disc(name)));
        EXPECT_FALSE(fs.read(disc(name), 100));
    }
    // Names that only begin like one are files like any other.
    for (const char* name : {"CONCERT.M3U", "COM10.m3u", "NULL.txt"}) {
        SCOPED_TRACE(name);
        dir.write(name, "x");
        EXPECT_TRUE(fs.isFile(disc(name)));
        EXPECT_EQ(fs.read(disc(name), 100)->bytes, "x");
    }
}

// Removes a folder whose contents have names too long for the classic calls.
void removeLongTree(const std::wstring& dir) {
    WIN32_FIND_DATAW found{};
    const HANDLE h = ::FindFirstFileW((dir + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                removeLongTree(dir + L"\\" + name);
            } else {
                ::DeleteFileW((dir + L"\\" + name).c_str());
            }
        } while (::FindNextFileW(h, &found));
        ::FindClose(h);
    }
    ::RemoveDirectoryW(dir.c_str());
}

TEST_F(NativeFileSystemWindowsTest, PathsLongerThanTheClassicLimitAreRead) {
    std::string rel;
    for (int i = 0; i < 12; ++i) {
        rel += "a folder name of thirty chars " + std::to_string(i) + "\\";
    }
    ASSERT_GT(disc(rel).size(), 300u);
    const std::wstring top = L"\\\\?\\" + dir.path().wstring();
    std::wstring folder = top;
    for (int i = 0; i < 12; ++i) {
        folder += L"\\a folder name of thirty chars " + std::to_wstring(i);
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    }
    const HANDLE h = ::CreateFileW((folder + L"\\SONGS.M3U").c_str(), GENERIC_WRITE, 0, nullptr,
                                   CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    ::WriteFile(h, "long\r\n", 6, &written, nullptr);
    ::CloseHandle(h);

    EXPECT_TRUE(fs.isFile(disc(rel + "songs.m3u")));
    const auto lines = fs.readLines(disc(rel + "SONGS.M3U"), 100);
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->lines, std::vector<std::string>{"long"});
    // Folders named "." and ".." still mean what they say in a long path.
    EXPECT_TRUE(fs.isFile(disc("DATA\\..\\.\\" + rel + "SONGS.M3U")));
    EXPECT_FALSE(fs.isFile(disc(rel + "JAZZ.M3U")));
    removeLongTree(top + L"\\a folder name of thirty chars 0");
}

} // namespace
} // namespace tb
