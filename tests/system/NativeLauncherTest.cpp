// The native launcher starting real programs: a player script that reports what it got, and
// stand-ins for the desktop's openers on a PATH of the test's own.
#include "system/NativeLauncher.h"

#include "support/DiscFileSystem.h"
#include "support/TempDir.h"
#include "system/NativeFileSystem.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tb {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A file that is missing gives an empty string, not an error. So where an opener never ran, the
// comparison with its record fails as an ordinary mismatch.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Waits for a file that a started program writes last.
bool waitFor(const fs::path& p) {
    // 1000 tries of 10 ms give a slow machine about ten seconds. Only existence is checked, so a
    // file whose content matters has to appear complete, by a rename for instance.
    for (int i = 0; i < 1000; ++i) {
        if (fs::exists(p)) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// chmod is not subject to the umask, so the mode is exactly 0755 wherever the tests run.
void makeExecutable(const fs::path& p) {
    ::chmod(p.c_str(), 0755);
}

// Whether a launch started something, the desktop's answer waited for where it comes later.
bool launchAndWait(Launcher& launcher, const std::string& program, const std::string& argument) {
    // The callback holds a reference to this promise, which lives in this call's frame. The
    // function therefore must not return while an answer is still due, and for Pending it blocks
    // in get() without a time limit. A second answer would throw, as a promise takes one value
    // only.
    std::promise<bool> answered;
    std::future<bool> answer = answered.get_future();
    const LaunchResult result =
        launcher.launch(program, argument, [&answered](bool ok) { answered.set_value(ok); });
    if (result == LaunchResult::Pending) {
        return answer.get();
    }
    return result == LaunchResult::Started;
}

class NativeLauncherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // PATH belongs to the whole process, so what a test sets would reach the tests after it.
        // The value is copied because a later setenv may invalidate the pointer from getenv, and
        // the null check is needed because a std::string cannot be built from null.
        savedPath_ = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    }
    void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }

    // An opener stand-in that records its arguments, one a line, and exits with status.
    void fakeOpener(const std::string& name, int status) {
        // The script is started through an absolute /bin/sh and needs no other program, since PATH
        // may hold nothing but the fakes. It writes its record before it exits, so the record is
        // complete once the exit status is known. Each run overwrites the record of the run
        // before.
        const fs::path p = disc.write(
            "bin/" + name, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                               (disc.path() / (name + ".args")).string() + "\"\nexit " +
                               std::to_string(status) + "\n");
        makeExecutable(p);
    }
    void onlyFakeOpeners() { ::setenv("PATH", (disc.path() / "bin").c_str(), 1); }
    bool opened(const std::string& program, const std::string& argument) {
        return launchAndWait(launcher, program, argument);
    }
    std::string onDisc(const std::string& rel) const { return disc.discPath() + "\\" + rel; }

    // The order of these members matters. files and launcher are built from the ones above them,
    // and launcher, declared after reports, is destroyed first, so its callback does not outlive
    // the vector it appends to.
    TempDir disc;
    testing::DiscFileSystem files{disc.path().string()};
    std::vector<std::string> reports;
    NativeLauncher launcher{files, [this](const std::string& m) { reports.push_back(m); }};

private:
    std::string savedPath_;
};

TEST_F(NativeLauncherTest, PlayerGetsExactlyOneArgumentDetachedAndIsReaped) {
    // The player script reports its arguments, its streams, a descriptor the test left open,
    // its session and its process id, then writes "done".
    const fs::path out = disc.path() / "report";
    // The streams are read before the braces, because inside them descriptor 1 is already the
    // report. Field 6 of /proc/PID/stat is the session id; cutting at blanks finds it only while
    // the program's name has no blank. The report is written under another name and then moved, so
    // that waitFor cannot see half of it.
    const fs::path player = disc.write(
        "winamp/winamp.exe",
        "#!/bin/sh\n"
        "streams=$(for fd in 0 1 2; do readlink /proc/$$/fd/$fd; done)\n"
        "{ echo \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done\n"
        "  echo \"$streams\"\n"
        "  if [ -e /proc/$$/fd/$TB_PROBE_FD ]; then echo inherited; else echo closed; fi\n"
        "  cut -d' ' -f6 /proc/$$/stat; echo $$; } > \"" +
            out.string() + ".tmp\"\nmv \"" + out.string() + ".tmp\" \"" + out.string() + "\"\n");
    makeExecutable(player);
    // A shell reading this name again would split it at the semicolon and the ampersand, or run
    // the touch and leave a file named pwned. It holds no line break, since the report is read
    // line by line.
    const std::string name = "My \"Best\" $(touch pwned); echo & Co.m3u";
    disc.write(name, "x\n");
    // The player learns the descriptor's number from TB_PROBE_FD, so the environment has to reach
    // it too. Were the variable lost, the script would test the fd folder itself, which exists,
    // and report "inherited".
    const int probe = ::open("/dev/null", O_RDONLY); // deliberately without close-on-exec
    ASSERT_GE(probe, 0);
    ::setenv("TB_PROBE_FD", std::to_string(probe).c_str(), 1);

    // Disc names in another case than on disc, as a disc made elsewhere names them.
    ASSERT_EQ(launcher.launch(onDisc("WINAMP\\WINAMP.EXE"), onDisc(name), {}),
              LaunchResult::Started);
    ::close(probe);
    // Started does not mean that the player has finished, so its report has to be waited for.
    ASSERT_TRUE(waitFor(out));
    std::istringstream lines(readAll(out));
    std::string count, argument, in, outStream, err, probeState, session, pid;
    std::getline(lines, count);
    std::getline(lines, argument);
    std::getline(lines, in);
    std::getline(lines, outStream);
    std::getline(lines, err);
    std::getline(lines, probeState);
    std::getline(lines, session);
    std::getline(lines, pid);
    EXPECT_EQ(count, "1");
    // The player gets the native path with slashes, not the backslash form that launch was given.
    EXPECT_EQ(argument, (disc.path() / name).string());
    EXPECT_FALSE(fs::exists(disc.path() / "pwned"));
    EXPECT_EQ(in, "/dev/null");
    EXPECT_EQ(outStream, "/dev/null");
    EXPECT_EQ(err, "/dev/null");
    EXPECT_EQ(probeState, "closed");
    // A session's id is the process id of its leader, so equal numbers mean that this very process
    // leads it.
    EXPECT_EQ(session, pid) << "the player leads a session of its own";
    EXPECT_NE(std::stol(session), static_cast<long>(::getsid(0)));

    // Once it ends nothing of it is left, not even a zombie.
    const fs::path proc = fs::path("/proc") / pid;
    // A process that has ended keeps its /proc entry until it is waited for, so the entry's
    // disappearance shows that the player was reaped.
    for (int i = 0; i < 1000 && fs::exists(proc); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(fs::exists(proc)) << readAll(proc / "stat");
    EXPECT_TRUE(reports.empty());
}

TEST_F(NativeLauncherTest, WhatCannotRunHereGoesToTheDefaultApplication) {
    struct Case {
        const char* name;
        const char* playerBytes; // null: no player file at all
        bool executable;
    };
    // The last case has the execute permission, so there it is the attempt to run the file that
    // must fail and lead on to the opener.
    const Case cases[] = {
        {"NoPlayer", nullptr, false},
        {"PlayerWithoutExecutePermission", "#!/bin/sh\nexit 0\n", false},
        {"ProgramForAnotherSystem", "MZ\x90\x00\x03 not a program for this system", true},
    };
    fakeOpener("gio", 0);
    onlyFakeOpeners();
    disc.write("ROCK.M3U", "x\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, a record left by the previous case could pass for an answer to this one.
        fs::remove_all(disc.path() / "winamp");
        fs::remove(disc.path() / "gio.args");
        if (c.playerBytes != nullptr) {
            const fs::path p = disc.write("winamp/winamp.exe", c.playerBytes);
            if (c.executable) {
                makeExecutable(p);
            }
        }
        EXPECT_TRUE(opened(onDisc("winamp\\winamp.exe"), onDisc("ROCK.M3U")));
        EXPECT_EQ(readAll(disc.path() / "gio.args"),
                  "open\n" + (disc.path() / "ROCK.M3U").string() + "\n");
    }
}

TEST_F(NativeLauncherTest, OpenerResultIsTheLaunchResult) {
    struct Case {
        const char* name;
        const char* gio; // status of gio, or null when there is none
        const char* xdgOpen;
        bool started;
        const char* used;
    };
    // gio comes first and its answer is final: in GioFindsNoApplication xdg-open would succeed
    // with 0, yet the launch has to fail and xdg-open must not be asked. It serves only where gio
    // is missing.
    const Case cases[] = {
        {"GioStartsTheApplication", "0", nullptr, true, "gio"},
        {"GioFindsNoApplication", "2", "0", false, "gio"},
        {"XdgOpenWhenGioIsMissing", nullptr, "0", true, "xdg-open"},
        {"XdgOpenFails", nullptr, "3", false, "xdg-open"},
        {"NeitherIsInstalled", nullptr, nullptr, false, nullptr},
    };
    disc.write("JAZZ.M3U", "x\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(disc.path() / "bin");
        fs::remove(disc.path() / "gio.args");
        fs::remove(disc.path() / "xdg-open.args");
        // With neither opener installed nothing else creates the folder, and PATH should still
        // name one that exists and is empty.
        fs::create_directories(disc.path() / "bin");
        if (c.gio != nullptr) {
            fakeOpener("gio", std::atoi(c.gio));
        }
        if (c.xdgOpen != nullptr) {
            fakeOpener("xdg-open", std::atoi(c.xdgOpen));
        }
        onlyFakeOpeners();
        reports.clear();
        EXPECT_EQ(opened(onDisc("winamp\\winamp.exe"), onDisc("JAZZ.M3U")), c.started);
        // A report is due exactly when nothing was started. The missing player, which is the same
        // in each case here, is not reported by itself.
        EXPECT_EQ(reports.empty(), c.started);
        if (c.used != nullptr) {
            // gio needs its subcommand "open" before the path, while xdg-open takes the path
            // alone.
            const std::string expected = std::string(c.used) == "gio" ? "open\n" : "";
            EXPECT_EQ(readAll(disc.path() / (std::string(c.used) + ".args")),
                      expected + (disc.path() / "JAZZ.M3U").string() + "\n");
        }
        if (c.used == nullptr || std::string(c.used) == "gio") {
            EXPECT_FALSE(fs::exists(disc.path() / "xdg-open.args"));
        }
    }
}

TEST_F(NativeLauncherTest, LaunchReturnsBeforeTheOpenerAnswers) {
    // An opener that answers "no application" only once the test lets it.
    const fs::path gate = disc.path() / "gate";
    // The script looks for the gate 1000 times, 0.01 s apart, so it ends by itself after some ten
    // seconds. It then exits with 0, which would fail the check for a refused launch. sleep is
    // named by its full path because PATH holds only the fakes.
    const fs::path gio = disc.write(
        "bin/gio", "#!/bin/sh\ni=0\nwhile [ $i -lt 1000 ]; do\n  [ -e \"" + gate.string() +
                       "\" ] && exit 2\n  i=$((i + 1)); /bin/sleep 0.01\ndone\nexit 0\n");
    makeExecutable(gio);
    onlyFakeOpeners();
    disc.write("FOLK.M3U", "x\n");
    std::promise<bool> answered;
    std::future<bool> answer = answered.get_future();
    const LaunchResult result = launcher.launch(onDisc("winamp\\winamp.exe"), onDisc("FOLK.M3U"),
                                                [&answered](bool ok) { answered.set_value(ok); });
    EXPECT_EQ(result, LaunchResult::Pending);
    // The gate does not exist yet, so an answer that is ready here cannot have come from the
    // opener.
    EXPECT_EQ(answer.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    std::ofstream(gate).put('x');
    EXPECT_FALSE(answer.get());
    // The report has to be made before the answer is given, because only the wait for the answer
    // orders it before this read.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("no application opened"), std::string::npos) << reports[0];
}

// A player script that writes a file named ran beside the playlist it was given.
constexpr const char* MarkingPlayer = "#!/bin/sh\n: > \"${1%/*}/ran\"\n";

TEST_F(NativeLauncherTest, OnlyTheDiscsOwnProgramRuns) {
    // Off the disc, but of the same file system: what a link may not lead to.
    TempDir elsewhere;
    makeExecutable(elsewhere.write("winamp.exe", MarkingPlayer));
    struct Case {
        const char* name;
        std::function<void()> make;
        bool runs;
        const char* why; // in the report, when it does not run
    };
    const Case cases[] = {
        {"LinkToAShell",
         [&] { fs::create_symlink("/bin/sh", disc.folder("winamp") / "winamp.exe"); }, false,
         "leads off the disc"},
        {"LinkToAProgramBesideTheDisc",
         [&] {
             fs::create_symlink(elsewhere.path() / "winamp.exe",
                                disc.folder("winamp") / "winamp.exe");
         },
         false, "leads off the disc"},
        {"FolderLinkOffTheDisc",
         [&] { fs::create_directory_symlink(elsewhere.path(), disc.path() / "winamp"); }, false,
         "leads off the disc"},
        {"LinkWithinTheDisc",
         [&] {
             makeExecutable(disc.write("player/real", MarkingPlayer));
             // A relative target is resolved from the folder of the link: winamp/../player/real is
             // player/real, still on the disc.
             fs::create_symlink("../player/real", disc.folder("winamp") / "winamp.exe");
         },
         true, nullptr},
        {"ProgramOnTheDisc",
         [&] { makeExecutable(disc.write("winamp/winamp.exe", MarkingPlayer)); }, true, nullptr},
    };
    fakeOpener("gio", 0);
    onlyFakeOpeners();
    // The playlist is a shell script as well: a shell started with it as argument has its path in
    // $0 and would write ran beside it.
    disc.write("ROCK.M3U", ": > \"${0%/*}/ran\"\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // remove_all does not follow links. After FolderLinkOffTheDisc it removes the link winamp
        // and leaves the folder it points to alone.
        fs::remove_all(disc.path() / "winamp");
        fs::remove(disc.path() / "gio.args");
        fs::remove(disc.path() / "ran");
        reports.clear();
        c.make();
        // This holds for each case, since the fake gio succeeds too. Which of the two was started
        // shows only in the files checked below.
        ASSERT_TRUE(opened(onDisc("winamp\\winamp.exe"), onDisc("ROCK.M3U")));
        if (c.runs) {
            EXPECT_TRUE(waitFor(disc.path() / "ran"));
            EXPECT_FALSE(fs::exists(disc.path() / "gio.args"));
            EXPECT_TRUE(reports.empty()) << reports.front();
        } else {
            EXPECT_EQ(readAll(disc.path() / "gio.args"),
                      "open\n" + (disc.path() / "ROCK.M3U").string() + "\n");
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].find(c.why), std::string::npos) << reports[0];
        }
    }
}

// A tmpfs mounted for the test, and unmounted with it; only root may mount.
class Mount {
public:
    Mount(const fs::path& at, unsigned long flags) : at_(at) {
        ok_ = ::mount("tunebank-test", at.c_str(), "tmpfs", flags, "size=1m") == 0;
    }
    ~Mount() {
        // After a failed mount there is nothing of ours to take down. MNT_DETACH lets the unmount
        // succeed even while a started program still uses the file system.
        if (ok_) {
            ::umount2(at_.c_str(), MNT_DETACH);
        }
    }
    // A copy would unmount the same place a second time.
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;
    bool ok() const { return ok_; }

private:
    fs::path at_;
    bool ok_ = false;
};

TEST_F(NativeLauncherTest, NoProgramRunsFromADiscMountedNoexec) {
    struct Case {
        const char* name;
        unsigned long flags;
        bool link; // winamp.exe a link to a shell instead of the player itself
        bool runs;
    };
    // The link to a shell is refused for where it leads, not for noexec, so its report differs.
    // The last case is the control: the same kind of mount without the flag lets the player run.
    const Case cases[] = {
        {"ProgramOnANoexecDisc", MS_NOEXEC, false, false},
        {"LinkToAShellOnANoexecDisc", MS_NOEXEC, true, false},
        {"ProgramOnADiscThatAllowsPrograms", 0, false, true},
    };
    fakeOpener("gio", 0);
    onlyFakeOpeners();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path start = disc.folder(c.name);
        // Declared before the file system and the launcher that use it, the mount is the last of
        // them to go at the end of each round, and still before the fixture removes the folder
        // beneath it.
        const Mount mount(start, c.flags);
        // GTEST_SKIP leaves the whole test at the first mount that fails. errno must still be the
        // one mount set, so no other call belongs in between.
        if (!mount.ok()) {
            GTEST_SKIP() << "cannot mount a tmpfs here: " << std::strerror(errno);
        }
        testing::DiscFileSystem startedThere(start.string());
        NativeLauncher there{startedThere, [this](const std::string& m) { reports.push_back(m); }};
        reports.clear();
        fs::remove(disc.path() / "gio.args");
        std::ofstream(start / "ROCK.M3U") << ": > \"${0%/*}/ran\"\n";
        fs::create_directories(start / "winamp");
        if (c.link) {
            fs::create_symlink("/bin/sh", start / "winamp" / "winamp.exe");
        } else {
            std::ofstream(start / "winamp" / "winamp.exe") << MarkingPlayer;
            // noexec does not prevent setting the permission bits, so the mount's flag alone
            // decides whether this player runs.
            makeExecutable(start / "winamp" / "winamp.exe");
        }
        const std::string rel = TempDir::toDisc(start.string()) + "\\";
        ASSERT_TRUE(launchAndWait(there, rel + "winamp\\winamp.exe", rel + "ROCK.M3U"));
        if (c.runs) {
            EXPECT_TRUE(waitFor(start / "ran"));
            EXPECT_TRUE(reports.empty()) << reports.front();
        } else {
            EXPECT_EQ(readAll(disc.path() / "gio.args"),
                      "open\n" + (start / "ROCK.M3U").string() + "\n");
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].find(c.link ? "leads off the disc" : "noexec"), std::string::npos)
                << reports[0];
        }
    }
}

} // namespace
} // namespace tb
