// The native launcher on Windows starting real programs: a recording player of ours in the
// disc's winamp folder, and the same player behind a file type of the test's own for the
// shell's "open".
#include "support/TempDir.h"
#include "system/NativeFileSystem.h"
#include "system/NativeLauncher.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>
#include <vector>
#include <windows.h>

namespace tb {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// What one start of the recording player wrote.
struct Launch {
    std::string commandLine;
    std::string show;
    std::vector<std::string> runtimeArgs;
    std::vector<std::string> shellArgs;
};

std::vector<std::string> argumentsFrom(std::istream& in) {
    std::string count;
    std::getline(in, count);
    std::vector<std::string> args(count.empty() ? 0 : std::stoul(count));
    for (std::string& a : args) {
        std::getline(in, a);
    }
    return args;
}

class NativeLauncherWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(records());
        ::SetEnvironmentVariableW(L"TUNEBANK_PLAYER_RECORDS", records().wstring().c_str());
    }
    void TearDown() override { ::SetEnvironmentVariableW(L"TUNEBANK_PLAYER_RECORDS", nullptr); }

    fs::path records() const { return disc.path() / "records"; }
    std::string onDisc(const std::string& rel) const { return disc.discPath() + "\\" + rel; }
    void installPlayer(const std::string& rel) const {
        fs::create_directories((disc.path() / TempDir::fromUtf8(rel)).parent_path());
        fs::copy_file(ownFolder() / TUNEBANK_RECORDING_PLAYER,
                      disc.path() / TempDir::fromUtf8(rel));
    }
    static fs::path ownFolder() {
        std::wstring self(32768, L'\0');
        self.resize(::GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
        return fs::path(self).parent_path();
    }

    // The launches recorded so far, waiting up to ten seconds for the count expected.
    std::vector<Launch> launches(std::size_t expected) const {
        std::vector<Launch> found;
        for (int i = 0; i < 1000; ++i) {
            found.clear();
            for (const auto& e : fs::directory_iterator(records())) {
                if (e.path().extension() != ".txt") {
                    continue;
                }
                std::ifstream in(e.path(), std::ios::binary);
                Launch l;
                std::getline(in, l.commandLine);
                std::getline(in, l.show);
                l.runtimeArgs = argumentsFrom(in);
                l.shellArgs = argumentsFrom(in);
                found.push_back(std::move(l));
            }
            if (found.size() >= expected) {
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return found;
    }

    // Whether the launch started something in the end: the shell's answer comes later.
    bool started(const std::string& program, const std::string& argument) {
        std::promise<bool> answered;
        std::future<bool> answer = answered.get_future();
        const LaunchResult result = launcher.launch(
            program, argument, [&answered](bool opened) { answered.set_value(opened); });
        if (result != LaunchResult::Pending) {
            return result == LaunchResult::Started;
        }
        if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            ADD_FAILURE() << "no answer for " << argument;
            std::abort(); // the answer would land on a promise that is gone
        }
        return answer.get();
    }

    TempDir disc;
    NativeFileSystem files;
    std::vector<std::string> reports;
    NativeLauncher launcher{files, [this](const std::string& m) { reports.push_back(m); }};
};

TEST_F(NativeLauncherWindowsTest, PlayerGetsTheArgumentUnchangedAsItsOnlyOne) {
    installPlayer("winamp/winamp.exe");
    // Playlist lines are any text: what the command line's quoting must carry through.
    const std::vector<std::string> songs = {
        "My Best & Co.m3u",
        "quote\" inside.mp3",
        "ends in a backslash\\",
        "two backslashes\\\\\" then a quote",
        "%PATH% ^& !x! | <y> (z).mp3",
        "\u00c4rger \u2013 \u65e5\u672c.mp3",
        "  blanks around  ",
        "tab\there.mp3",
        "\" -x \"a b\" c",
    };
    // The player's own path in another case than on disc, as a disc made elsewhere names it.
    const std::string player = onDisc("WINAMP\\WINAMP.EXE");
    for (const std::string& song : songs) {
        ASSERT_TRUE(started(player, onDisc(song))) << song;
    }
    const auto got = launches(songs.size());
    ASSERT_EQ(got.size(), songs.size());
    std::vector<std::string> arrived;
    for (const Launch& l : got) {
        SCOPED_TRACE(l.commandLine);
        ASSERT_EQ(l.runtimeArgs.size(), 2u);
        ASSERT_EQ(l.shellArgs.size(), 2u);
        EXPECT_EQ(l.shellArgs[1], l.runtimeArgs[1]);
        // Window style 1: shown at its normal size and place.
        EXPECT_EQ(l.show, "show " + std::to_string(SW_SHOWNORMAL));
        arrived.push_back(l.runtimeArgs[1]);
    }
    std::vector<std::string> sent;
    for (const std::string& song : songs) {
        sent.push_back(onDisc(song));
    }
    std::sort(sent.begin(), sent.end());
    std::sort(arrived.begin(), arrived.end());
    EXPECT_EQ(arrived, sent);
    EXPECT_TRUE(reports.empty());
}

TEST_F(NativeLauncherWindowsTest, ArgumentThatLooksLikeAnOptionIsMadeAPath) {
    installPlayer("winamp/winamp.exe");
    ASSERT_TRUE(started(onDisc("winamp\\winamp.exe"), "-quit.m3u"));
    const auto got = launches(1);
    ASSERT_EQ(got.size(), 1u);
    ASSERT_EQ(got[0].runtimeArgs.size(), 2u);
    EXPECT_EQ(got[0].runtimeArgs[1], ".\\-quit.m3u");
}

// The player's file type for the shell's "open", in the classes root: Wine looks for file types
// only there, not in the user's own classes (the prefix is the tests' own).
class FileTypeOpensWithPlayer {
public:
    explicit FileTypeOpensWithPlayer(const fs::path& player) {
        set(Extension, L"Tunebank.TestPlaylist");
        set(L"Tunebank.TestPlaylist\\shell\\open\\command",
            L"\"" + player.wstring() + L"\" \"%1\"");
    }
    ~FileTypeOpensWithPlayer() {
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, L"Tunebank.TestPlaylist");
        ::RegDeleteTreeW(HKEY_CLASSES_ROOT, Extension);
    }
    FileTypeOpensWithPlayer(const FileTypeOpensWithPlayer&) = delete;
    FileTypeOpensWithPlayer& operator=(const FileTypeOpensWithPlayer&) = delete;

    static constexpr const wchar_t* Extension = L".tbplaylist";

private:
    static void set(const std::wstring& key, const std::wstring& value) {
        HKEY k = nullptr;
        ASSERT_EQ(::RegCreateKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                                    nullptr, &k, nullptr),
                  ERROR_SUCCESS);
        ::RegSetValueExW(k, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                         static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
        ::RegCloseKey(k);
    }
};

TEST_F(NativeLauncherWindowsTest, WithoutARunnablePlayerTheShellOpensTheFile) {
    installPlayer("elsewhere/player.exe");
    const FileTypeOpensWithPlayer type((disc.path() / "elsewhere/player.exe").make_preferred());
    disc.write("ROCK.tbplaylist", "x\n");
    struct Case {
        const char* name;
        const char* player; // what lies at winamp/winamp.exe; null: nothing
        bool folder;
    };
    const Case cases[] = {
        {"NoPlayer", nullptr, false},
        {"PlayerIsAFolder", nullptr, true},
        {"NotAProgram", "MZ\x90 but no program at all", false},
    };
    std::size_t expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(disc.path() / "winamp");
        if (c.player != nullptr) {
            disc.write("winamp/winamp.exe", c.player);
        } else if (c.folder) {
            disc.folder("winamp/winamp.exe");
        }
        EXPECT_TRUE(started(onDisc("winamp\\winamp.exe"), onDisc("ROCK.tbplaylist")))
            << (reports.empty() ? "" : reports.back());
        const auto got = launches(++expected);
        ASSERT_EQ(got.size(), expected);
        for (const Launch& l : got) {
            ASSERT_EQ(l.runtimeArgs.size(), 2u);
            EXPECT_EQ(l.runtimeArgs[1], onDisc("ROCK.tbplaylist"));
        }
    }
    // Only the program that could not run is worth a report; a missing one is the usual case.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cannot be run here"), std::string::npos) << reports[0];
}

TEST_F(NativeLauncherWindowsTest, ShellRunsNoProgramAndSaysWhenNothingOpens) {
    installPlayer("elsewhere/player.exe");
    // Each would run something if opened: a batch file, a program, a link, a script.
    const std::string programs[] = {"x.bat", "x.cmd", "PLAY.EXE", "x.lnk", "x.vbs", "x.exe. ."};
    for (const std::string& name : programs) {
        SCOPED_TRACE(name);
        reports.clear();
        EXPECT_FALSE(started(onDisc("winamp\\winamp.exe"), onDisc(name)));
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find("is a program"), std::string::npos) << reports[0];
    }
    // A program that is not an .exe is not started as the player either.
    disc.write("winamp/winamp.bat", "@echo off\r\necho ran > ran.txt\r\n");
    reports.clear();
    disc.write("SONG.unknowntype", "x");
    EXPECT_FALSE(started(onDisc("winamp\\winamp.bat"), onDisc("SONG.unknowntype")));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no application opened"), std::string::npos) << reports[0];
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(fs::exists(disc.path() / "ran.txt"));
    EXPECT_TRUE(launches(0).empty());
}

TEST_F(NativeLauncherWindowsTest, NulInAPathStartsNothing) {
    installPlayer("winamp/winamp.exe");
    EXPECT_FALSE(started(onDisc("winamp\\winamp.exe"), onDisc("a.m3u") + std::string(1, '\0')));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(launches(0).empty());
}

} // namespace
} // namespace tb
