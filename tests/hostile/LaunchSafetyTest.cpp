// Hostile names reach a real player process as one unchanged argument, and the player holds
// nothing of ours. The player is ArgvRecorder, which writes down how it was started.
#include "Menu.h"
#include "app/frmMP3.h"
#include "system/HeaderPictureLoader.h"
#include "system/NativeLauncher.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace tb::hostile {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
constexpr bool underAddressSanitizer = __has_feature(address_sanitizer);
#else
constexpr bool underAddressSanitizer = false;
#endif

using namespace std::string_literals;

// What one player start left in its .rec file. The two lists keep the text after each "std" and
// "open" word, in file order.
struct Record {
    std::vector<std::string> args;
    long pid = 0;
    long sid = 0;
    std::vector<std::string> standardStreams;
    std::vector<std::string> otherDescriptors;
};

// Reads word by word, the keyword deciding how the rest of its entry is taken. Arguments carry
// their length in bytes, so a length of 5 before "a b\nc" gives back one string, blank and line
// break included. A file that cannot be read gives an empty Record.
Record parseRecord(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    Record r;
    std::string word;
    while (in >> word) {
        if (word == "arg") {
            std::size_t n = 0;
            in >> n;
            // Drops the one separator after the length; left in, it would become the argument's
            // first byte and push out the last.
            in.get();
            std::string a(n, '\0');
            in.read(a.data(), static_cast<std::streamsize>(n));
            r.args.push_back(a);
        } else if (word == "pid") {
            in >> r.pid;
        } else if (word == "sid") {
            in >> r.sid;
        } else if (word == "std" || word == "open") {
            in.get();
            std::string rest;
            std::getline(in, rest);
            (word == "std" ? r.standardStreams : r.otherDescriptors).push_back(rest);
        } else if (word == "argc") {
            in >> word;
        }
    }
    return r;
}

// The records written so far, once there are count of them (or after a generous wait).
std::vector<Record> recordsOnce(const std::filesystem::path& dir, std::size_t count) {
    // Outlives the loop, so after the last try, about 30 seconds on, whatever was found is still
    // parsed and the caller sees the smaller count. The order is that of the directory, not of the
    // launches.
    std::vector<std::filesystem::path> files;
    for (int tries = 0; tries < 3000; ++tries) {
        files.clear();
        for (const auto& e : std::filesystem::directory_iterator(dir)) {
            if (e.path().extension() == ".rec") {
                files.push_back(e.path());
            }
        }
        if (files.size() >= count) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::vector<Record> records;
    for (const auto& f : files) {
        records.push_back(parseRecord(f));
    }
    return records;
}

// Children of this process that have ended but were never waited for.
int zombieChildren() {
    int zombies = 0;
    const std::string self = std::to_string(::getpid());
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        // Entries that are not processes, and processes gone since the listing, yield no line and
        // are passed over.
        std::ifstream stat(e.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // pid (comm) state ppid: the name may hold blanks and parentheses.
        std::istringstream rest(line.substr(line.rfind(')') + 2));
        // From "42 (a) b) Z 7" the cut after the last parenthesis leaves "Z 7": state Z, parent 7.
        std::string state, ppid;
        rest >> state >> ppid;
        zombies += (state == "Z" && ppid == self) ? 1 : 0;
    }
    return zombies;
}

// The lists separate folders with backslashes, the launched path with slashes: "CD 1\01 Intro
// Song.mp3" is expected as "CD 1/01 Intro Song.mp3".
std::string slashed(std::string s) {
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Albums and songs whose names a shell would take apart.
const std::vector<std::string> albums = {
    "Bob's \"Best\"",
    "$HOME $(id) ${IFS}",
    "`id` & *",
    "\u97F3\u697D \u0401\u043B\u043A\u0430",
};
// Tests pick songs by position, so the order matters: the opener test plays index 4, the one with
// the rm command.
const std::vector<std::string> songs = {
    "CD 1\\01 Intro Song.mp3",
    "CD\\\"quoted\" \"x.mp3",
    "it's.mp3",
    "$HOME $(id) ${IFS}.mp3",
    "a; rm -rf ~ | cat & b.mp3",
    "`id`.mp3",
    "-rf --help.mp3",
    "*.mp3 ?[a]",
    "\u97F3\u697D\\\u0401\u043B\u043A\u0430.mp3",
    "x.mp3 ",
    "a\tb\x01\x7F.mp3",
    "..\\..\\etc\\passwd",
};

class LaunchSafety : public ::testing::Test {
protected:
    void SetUp() override {
        // The disc's own folder name is hostile too, so the fixed part of each path is put to the
        // test as well. This must come before anything asks for disc.path().
        disc.startIn("start \"dir\" $(id) `id`; \n \u00FC \u0416");
        // Titles follow in the order of albums, which lets the tests treat tile i and albums[i] as
        // the same album.
        std::string cat = "Launch\r\n0\r\n";
        for (const std::string& a : albums) {
            cat += a + "\r\n";
            std::string lines;
            for (const std::string& s : songs) {
                lines += s + "\r\n";
            }
            disc.write(a + ".M3U", lines);
        }
        disc.write("Tunebank.ini", cat);
        disc.folder("winamp");
        // A copy: a link off the disc would not be started.
        std::filesystem::copy_file(TUNEBANK_ARGV_RECORDER, disc.path() / "winamp/winamp.exe");
        // The player inherits the variable set below and finds this folder through it. It must
        // exist before recordsOnce lists it, since directory_iterator throws on a missing folder.
        recordDir = (disc.path() / "records").string();
        disc.folder("records");
        ::setenv("TUNEBANK_RECORD_DIR", recordDir.c_str(), 1);
        ::unsetenv("TUNEBANK_RECORD_STAY");
        rig = std::make_unique<Rig>(disc);
        w = &rig->window;
        w->load();
        // A fatal failure in SetUp keeps the test body from running on a window without its
        // albums.
        ASSERT_EQ(w->AlbumSlots[0].Title, albums[0]);
    }
    void TearDown() override { ::unsetenv("TUNEBANK_RECORD_DIR"); }

    // A tile already open is not clicked again: a further click can show the list sorted, and k
    // would then mean another song.
    void playSong(int tile, int k) {
        if (w->OpenTile != tile) {
            w->Label1[tile].click();
        }
        w->lstList.setListIndex(k);
        w->lstList.dblClick();
    }

    // The window on the disc, made once the start folder is known.
    struct Rig {
        explicit Rig(const TempDir& disc) : fs(disc.path().string()) {}
        // Members are built in this order: fs before those that are given it, reports before the
        // launcher whose callback appends to it. The callback holds this, so a Rig must stay where
        // it was made.
        DiscFileSystem fs;
        std::vector<std::string> reports; // the launcher's
        NativeLauncher launcher{fs, [this](const std::string& m) { reports.push_back(m); }};
        HeaderPictureLoader pictures{fs};
        frmMP3 window{fs, launcher, pictures, [](const std::string&) {}};
    };

    // Declared before rig and so destroyed after it: the window goes while its disc is still
    // there.
    TempDir disc;
    std::string recordDir;
    std::unique_ptr<Rig> rig;
    frmMP3* w = nullptr;
};

TEST_F(LaunchSafety, EachNameIsOneUnchangedArgumentOfADetachedChild) {
    // Descriptors without close-on-exec that a careless launcher would hand on.
    const int leaked = ::open("/dev/null", O_RDONLY);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);

    // Four list files and twelve songs make 16 launches. Records come back in directory order, so
    // the paths are compared as a multiset, which also counts repeats.
    std::multiset<std::string> expected;
    for (int tile = 0; tile < static_cast<int>(albums.size()); ++tile) {
        w->Image1[tile].click();
        expected.insert((disc.path() / (albums[static_cast<std::size_t>(tile)] + ".M3U")).string());
    }
    for (int k = 0; k < static_cast<int>(songs.size()); ++k) {
        playSong(0, k);
        // The join resolves nothing: "..\..\etc\passwd" is expected as the disc path followed by
        // "/../../etc/passwd".
        expected.insert((disc.path() / slashed(songs[static_cast<std::size_t>(k)])).string());
    }
    // The streamed front() is evaluated only when the check fails, so an empty vector is never
    // read.
    EXPECT_TRUE(rig->reports.empty()) << rig->reports.front();

    const auto records = recordsOnce(recordDir, expected.size());
    ASSERT_EQ(records.size(), expected.size());
    std::multiset<std::string> got;
    for (const Record& r : records) {
        // Fatal, because args[1] is read below. A name split at a blank would show up here as a
        // larger count.
        ASSERT_EQ(r.args.size(), 2u);
        EXPECT_EQ(r.args[0], (disc.path() / "winamp/winamp.exe").string());
        got.insert(r.args[1]);
        EXPECT_EQ(r.sid, r.pid) << "the player leads a session of its own";
        EXPECT_EQ(r.standardStreams,
                  (std::vector<std::string>{"/dev/null", "/dev/null", "/dev/null"}));
        // This process still holds leaked and both pipe ends open, so an inherited one would be
        // listed here.
        EXPECT_TRUE(r.otherDescriptors.empty()) << r.otherDescriptors.front();
    }
    EXPECT_EQ(got, expected);
    ::close(leaked);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
}

TEST_F(LaunchSafety, PathWithANulIsRefusedNotCut) {
    // The s suffix keeps the text whole; a plain literal turned into a std::string would end at
    // the NUL.
    disc.write(albums[0] + ".M3U", "a\0b.mp3\r\na.mp3\r\n"s);
    playSong(0, 0);
    EXPECT_EQ(w->lstList.items(), (std::vector<std::string>{"No program could open", "a\0b.mp3"s,
                                                            "on this computer."}));
    EXPECT_EQ(rig->reports.size(), 1u);
    // The second click shows the list sorted, where "a\0b" comes first.
    w->Label1[0].click();
    // NUL sorts before the dot, so row 0 is the refused name and row 1 is "a.mp3".
    w->lstList.setListIndex(1);
    w->lstList.dblClick();
    const auto records = recordsOnce(recordDir, 1);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].args.at(1), (disc.path() / "a.mp3").string());
}

TEST_F(LaunchSafety, TwoHundredLaunchesLeaveNoZombieAndTheWindowAnswers) {
    for (int n = 0; n < 200; ++n) {
        w->Image1[n % static_cast<int>(albums.size())].click();
    }
    ASSERT_EQ(recordsOnce(recordDir, 200).size(), 200u);
    int zombies = zombieChildren();
    // A player writes its record before it ends, so some may still be running or unreaped when all
    // 200 records are there. They get about 10 seconds more.
    for (int tries = 0; zombies > 0 && tries < 1000; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        zombies = zombieChildren();
    }
    EXPECT_EQ(zombies, 0);

    w->Label1[1].click();
    EXPECT_TRUE(w->lstList.visible());
    EXPECT_EQ(w->OpenTile, 1);
    int esc = KeyEscape;
    w->lstList_KeyPress(esc);
    EXPECT_EQ(w->OpenTile, -1);
}

TEST_F(LaunchSafety, LaunchReturnsWhileThePlayerRuns) {
    ::setenv("TUNEBANK_RECORD_STAY", "1", 1);
    // Were the launch to wait for the player, this would not return before the test's timeout.
    w->Image1[0].click();
    ::unsetenv("TUNEBANK_RECORD_STAY");
    const auto records = recordsOnce(recordDir, 1);
    ASSERT_EQ(records.size(), 1u);
    // Signal 0 delivers nothing and only asks whether the process exists. The SIGKILL that follows
    // is needed because the player, in a session of its own, could outlive the test.
    EXPECT_EQ(::kill(static_cast<pid_t>(records[0].pid), 0), 0) << "the player still runs";
    ::kill(static_cast<pid_t>(records[0].pid), SIGKILL);
}

TEST_F(LaunchSafety, WithoutThePlayerTheOpenerGetsThePathAsOneArgument) {
    // The desktop's opener, found on PATH, is the recorder here too.
    std::filesystem::remove(disc.path() / "winamp/winamp.exe");
    disc.folder("bin");
    disc.link("bin/gio", TUNEBANK_ARGV_RECORDER);
    const char* oldPath = std::getenv("PATH");
    // Copied before PATH changes, since setenv may invalidate what getenv returned. A null pointer
    // must not reach std::string, hence the empty fallback.
    const std::string savedPath = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", (disc.path() / "bin").c_str(), 1);
    playSong(0, 4);
    ::setenv("PATH", savedPath.c_str(), 1);

    const auto records = recordsOnce(recordDir, 1);
    ASSERT_EQ(records.size(), 1u);
    // The opener is started by its bare name, unlike the player, whose first argument is its full
    // path.
    EXPECT_EQ(records[0].args, (std::vector<std::string>{
                                   "gio", "open", (disc.path() / slashed(songs[4])).string()}));
    EXPECT_TRUE(records[0].otherDescriptors.empty());
}

TEST_F(LaunchSafety, NoThreadToSpareDoesNotEndTheWindow) {
    if (underAddressSanitizer) {
        GTEST_SKIP() << "the address sanitizer cannot run under an address-space limit";
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The limit set here dies with the child, which answers by exit code: 0 for success, 3 when
    // threads can still be made, 4 for a failed launch, 5 for an exception. _exit skips the
    // destructors and test reporting that belong to the parent.
    if (child == 0) {
        // Room for the spawn, none for a thread's stack.
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        // The limit is in bytes, statm in pages: 50000 pages of 4096 bytes plus 2 MiB give
        // 206897152.
        const rlim_t room =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (2 << 20);
        const rlimit limit{room, room};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            // Probes the limit: std::thread throws std::system_error when no thread can be made,
            // and only then do the launches below prove anything.
            std::thread([] {}).join();
            ::_exit(3); // threads can still be made: nothing to show here
        } catch (const std::system_error&) {
        }
        try {
            // A failed launch puts its message in the list box, so a visible list after these
            // three clicks means failure.
            for (int n = 0; n < 3; ++n) {
                w->Image1[n].click();
            }
        } catch (...) {
            ::_exit(5); // in the program, the end of it
        }
        ::_exit(w->lstList.visible() ? 4 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the window ended by signal " << WTERMSIG(status);
    if (WEXITSTATUS(status) == 3) {
        GTEST_SKIP() << "an address-space limit does not stop threads here";
    }
    ASSERT_NE(WEXITSTATUS(status), 5) << "a launch threw";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a launch was reported as failed";
    // The players wrote to the shared disc folder, so the parent can count the child's launches.
    EXPECT_EQ(recordsOnce(recordDir, 3).size(), 3u);
}

} // namespace
} // namespace tb::hostile
