/*
 * Starts a program with posix_spawnp and blocks until it ends, so that a benchmark can time a
 * whole process. The child's output is dropped and its working folder is one scratch folder, made
 * on the first call and shared by later ones.
 */
#include "ProcessRun.h"

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace tb::bench {
namespace {

// Some programs write files beside where they run (unrtf its pictures): run them in a folder
// of our own, removed when the benchmark ends.
const std::string& scratchFolder() {
    static const struct Scratch {
        std::string path;
        Scratch() {
            std::string pattern =
                (std::filesystem::temp_directory_path() / "tunebank-bench-XXXXXX").string();
            // "/" stands for a folder that could not be made; the destructor tests for it, so the
            // root is never removed.
            path = ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string("/");
        }
        ~Scratch() {
            if (path != "/") {
                std::error_code ignored;
                std::filesystem::remove_all(path, ignored);
            }
        }
    } scratch;
    return scratch.path;
}

} // namespace

int runProcess(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) {
        args.push_back(const_cast<char*>(a.c_str()));
    }
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // The actions run in the order added: descriptor 1 must already point to /dev/null when 2 is
    // copied from it.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addchdir_np(&actions, scratchFolder().c_str());
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        return -1;
    }
    int status = 0;
    // A child ended by a signal also counts as -1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

} // namespace tb::bench
