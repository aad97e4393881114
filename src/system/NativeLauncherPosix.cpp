#include "NativeLauncher.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#ifdef __APPLE__
#include <crt_externs.h>
#include <sys/mount.h>
#else
extern char** environ;
#endif

namespace tb {
namespace {

// On macOS only a program's own image may name environ; a library asks for it.
char** environment() {
#ifdef __APPLE__
    return *::_NSGetEnviron();
#else
    return environ;
#endif
}

bool allowsPrograms(const std::string& folder) {
#if defined(ST_NOEXEC)
    struct statvfs vfs {};
    return ::statvfs(folder.c_str(), &vfs) == 0 && (vfs.f_flag & ST_NOEXEC) == 0;
#elif defined(__APPLE__)
    struct statfs vfs {};
    return ::statfs(folder.c_str(), &vfs) == 0 && (vfs.f_flags & MNT_NOEXEC) == 0;
#else
    return true;
#endif
}

std::string canonical(const std::string& path) {
    std::unique_ptr<char, void (*)(void*)> real(::realpath(path.c_str(), nullptr), std::free);
    return real ? std::string(real.get()) : std::string();
}

struct Player {
    std::string file; // the program to run, links resolved; empty when it may not run
    std::string why;  // why not, when there is a file; empty when there is no player at all
};

// The disc's player runs only as the disc's own program: a regular file that lies, links
// resolved, inside the start folder's tree on the start folder's file system, where that file
// system allows programs. Otherwise a link on a noexec disc to /bin/sh would run the playlist
// as a script.
Player playerOnDisc(const std::string& program, const std::string& start) {
    struct stat st {};
    if (::stat(program.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return {};
    }
    const std::string file = canonical(program);
    std::string root = canonical(start);
    if (file.empty() || root.empty()) {
        return {"", "cannot tell where it lies"};
    }
    if (root.back() != '/') {
        root += '/';
    }
    struct stat rootSt {};
    if (!file.starts_with(root) || ::stat(root.c_str(), &rootSt) != 0) {
        return {"", "it leads off the disc, to " + file};
    }
    if (rootSt.st_dev != st.st_dev) {
        return {"", "it lies on another file system than the disc, at " + file};
    }
    if (!allowsPrograms(file.substr(0, file.rfind('/') + 1))) {
        return {"", "the disc's file system does not allow programs to run (noexec)"};
    }
    if (::access(file.c_str(), X_OK) != 0) {
        return {"", "it may not be executed"};
    }
    return {file, ""};
}

class SpawnSetup {
public:
    // Standard streams on /dev/null, no other descriptor inherited, a session of its own and
    // default signal handling, so the child outlives the window and holds nothing of ours.
    SpawnSetup() {
        ok_ = ::posix_spawn_file_actions_init(&actions_) == 0;
        if (!ok_) {
            return;
        }
        ok_ = ::posix_spawnattr_init(&attr_) == 0;
        if (!ok_) {
            ::posix_spawn_file_actions_destroy(&actions_);
            return;
        }
        ok_ = ::posix_spawn_file_actions_addopen(&actions_, 0, "/dev/null", O_RDONLY, 0) == 0 &&
              ::posix_spawn_file_actions_addopen(&actions_, 1, "/dev/null", O_WRONLY, 0) == 0 &&
              ::posix_spawn_file_actions_addopen(&actions_, 2, "/dev/null", O_WRONLY, 0) == 0 &&
              closeTheRest();
        short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
#ifdef POSIX_SPAWN_SETSID
        flags |= POSIX_SPAWN_SETSID;
#else
        flags |= POSIX_SPAWN_SETPGROUP;
        ::posix_spawnattr_setpgroup(&attr_, 0);
#endif
#ifdef __APPLE__
        flags |= POSIX_SPAWN_CLOEXEC_DEFAULT;
#endif
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        ok_ = ok_ && ::posix_spawnattr_setflags(&attr_, flags) == 0 &&
              ::posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
              ::posix_spawnattr_setsigdefault(&attr_, &all) == 0;
    }
    ~SpawnSetup() {
        if (ok_) {
            ::posix_spawnattr_destroy(&attr_);
            ::posix_spawn_file_actions_destroy(&actions_);
        }
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;

    // 0 or the error number; searchPath looks the program up in PATH as execvp does.
    int spawn(const std::string& program, const std::vector<std::string>& args, bool searchPath,
              pid_t& pid) {
        if (!ok_) {
            return ENOMEM;
        }
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        return searchPath ? ::posix_spawnp(&pid, program.c_str(), &actions_, &attr_, argv.data(),
                                           environment())
                          : ::posix_spawn(&pid, program.c_str(), &actions_, &attr_, argv.data(),
                                          environment());
    }

private:
    bool closeTheRest() {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
        return ::posix_spawn_file_actions_addclosefrom_np(&actions_, 3) == 0;
#elif defined(__APPLE__)
        // POSIX_SPAWN_CLOEXEC_DEFAULT, among the flags, closes all but the three streams.
        return true;
#else
        // Close every descriptor open now; the window opens none between here and the spawn.
        DIR* d = ::opendir("/dev/fd");
        if (d == nullptr) {
            return false;
        }
        const int own = ::dirfd(d);
        bool ok = true;
        while (const dirent* e = ::readdir(d)) {
            const int fd = std::atoi(e->d_name);
            if (fd > 2 && fd != own) {
                ok = ok && ::posix_spawn_file_actions_addclose(&actions_, fd) == 0;
            }
        }
        ::closedir(d);
        return ok;
#endif
    }

    bool ok_ = false;
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attr_{};
};

// Children whose waiting thread could not be made; each launch reaps those that have ended.
std::vector<pid_t>& unwaited() {
    static std::vector<pid_t> pids;
    return pids;
}

// The child is waited for off the window's thread, so none is left a zombie however long it runs.
void reapLater(pid_t pid) {
    std::erase_if(unwaited(), [](pid_t p) {
        int status = 0;
        return ::waitpid(p, &status, WNOHANG) != 0;
    });
    try {
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
    } catch (const std::system_error&) {
        // Out of threads: the player still started, and a later launch reaps it.
        unwaited().push_back(pid);
    }
}

enum class Waited { Exited, StillRunning };

Waited waitUpTo(pid_t pid, int timeoutMs, int& status) {
    const timespec step{0, 10'000'000};
    for (int waited = 0;; waited += 10) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) {
            return Waited::Exited;
        }
        if (r < 0 && errno != EINTR) {
            // Someone else reaped it; its result is unknown, so count it as started.
            status = 0;
            return Waited::Exited;
        }
        if (waited >= timeoutMs) {
            return Waited::StillRunning;
        }
        ::nanosleep(&step, nullptr);
    }
}

// The desktop's opener, started for one file: its answer, and its end.
struct OpenerWait {
    // An opener still running after this long has found an application, or will never say.
    static constexpr int TimeoutMs = 5000;

    pid_t pid;
    std::string opener;
    std::string file;
    Reporter report;

    // Whether it opened the file (reported when not): its exit status, or yes once the time
    // is up.
    bool answer() {
        int status = 0;
        if (waitUpTo(pid, TimeoutMs, status) == Waited::StillRunning) {
            return true;
        }
        exited = true;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            return true;
        }
        report("no application opened " + file + " (" + opener + " " +
               (WIFEXITED(status) ? "exited with status " + std::to_string(WEXITSTATUS(status))
                                  : std::string("was ended by a signal")) +
               ")");
        return false;
    }

    // Waits, on its own thread, for an opener still running after its answer.
    void reap() {
        int status = 0;
        while (!exited && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }

    bool exited = false;
};

} // namespace

LaunchResult NativeLauncher::launch(const std::string& program, const std::string& argument,
                                    Answer answer) {
    const auto paths = nativePaths(program, argument);
    if (!paths) {
        return LaunchResult::Failed;
    }
    const std::string& nativeProgram = paths->program;
    const std::string& nativeArgument = paths->argument;
    const Player player = playerOnDisc(nativeProgram, fs_.nativePath(fs_.currentDirectory()));
    if (!player.why.empty()) {
        report_("not starting " + nativeProgram + ": " + player.why +
                "; asking the desktop to open " + nativeArgument);
    }
    if (!player.file.empty()) {
        SpawnSetup setup;
        pid_t pid = 0;
        const int err = setup.spawn(player.file, {nativeProgram, nativeArgument}, false, pid);
        if (err == 0) {
            reapLater(pid);
            return LaunchResult::Started;
        }
        // A program this system cannot run, such as one built for another system, falls through
        // to the default application for the argument.
        report_(nativeProgram + " cannot be run here (" + std::strerror(err) +
                "); asking the desktop to open " + nativeArgument);
    }
    return openWithDefaultApplication(nativeArgument, std::move(answer));
}

LaunchResult NativeLauncher::openWithDefaultApplication(const std::string& nativeArgument,
                                                        Answer answer) {
#ifdef __APPLE__
    // open exits once the application has the file and fails when none handles its type.
    const std::vector<std::vector<std::string>> openers = {{"/usr/bin/open", nativeArgument}};
    const std::string missing = "/usr/bin/open is missing";
#else
    // gio exits once the application is started and fails when none handles the file type;
    // xdg-open, for desktops without gio, cannot always tell.
    const std::vector<std::vector<std::string>> openers = {
        {"gio", "open", nativeArgument},
        {"xdg-open", nativeArgument},
    };
    const std::string missing = "neither gio nor xdg-open is installed";
#endif
    for (const auto& args : openers) {
        SpawnSetup setup;
        pid_t pid = 0;
        const int err = setup.spawn(args[0], args, true, pid);
        if (err == ENOENT) {
            continue;
        }
        if (err != 0) {
            report_("cannot start " + args[0] + ": " + std::strerror(err));
            return LaunchResult::Failed;
        }
        // Whether the opener found an application shows when it exits: no handler waits for
        // that, a thread of its own does and answers.
        OpenerWait wait{pid, args[0], nativeArgument, report_};
        try {
            std::thread([wait, answer = std::move(answer)]() mutable {
                const bool opened = wait.answer();
                if (answer) {
                    answer(opened);
                }
                wait.reap();
            }).detach();
            return LaunchResult::Pending;
        } catch (const std::system_error&) {
            // Out of threads: the answer is waited for here, as it was before it could move.
            const bool opened = wait.answer();
            if (!wait.exited) {
                reapLater(pid);
            }
            return opened ? LaunchResult::Started : LaunchResult::Failed;
        }
    }
    report_("no program to open " + nativeArgument + " with: " + missing);
    return LaunchResult::Failed;
}

} // namespace tb
