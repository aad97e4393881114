// Stands in for the player: writes what it was started with to $TUNEBANK_RECORD_DIR/<pid>.rec
// (its arguments, session, standard streams and every other open descriptor), then exits, or
// waits to be ended when $TUNEBANK_RECORD_STAY is set.
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <unistd.h>

namespace {

std::string linkOf(const std::string& path) {
    char buf[4096];
    const ssize_t n = ::readlink(path.c_str(), buf, sizeof buf);
    return n < 0 ? std::string("?") : std::string(buf, static_cast<std::size_t>(n));
}

} // namespace

int main(int argc, char** argv) {
    const char* dir = std::getenv("TUNEBANK_RECORD_DIR");
    if (dir == nullptr) {
        return 0;
    }
    // Each argument with its length first, so blanks, quotes and line ends survive.
    std::string out = "argc " + std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) {
        const std::string a = argv[i];
        out += "arg " + std::to_string(a.size()) + "\n" + a + "\n";
    }
    out += "pid " + std::to_string(::getpid()) + "\n";
    out += "sid " + std::to_string(::getsid(0)) + "\n";
    for (int fd = 0; fd <= 2; ++fd) {
        out += "std " + linkOf("/proc/self/fd/" + std::to_string(fd)) + "\n";
    }
    if (DIR* d = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(d);
        while (const dirent* e = ::readdir(d)) {
            const int fd = std::atoi(e->d_name);
            if (e->d_name[0] != '.' && fd > 2 && fd != own) {
                out += "open " + std::to_string(fd) + " " +
                       linkOf("/proc/self/fd/" + std::string(e->d_name)) + "\n";
            }
        }
        ::closedir(d);
    }
    const std::string name = std::string(dir) + "/" + std::to_string(::getpid());
    if (FILE* f = std::fopen((name + ".tmp").c_str(), "wb")) {
        std::fwrite(out.data(), 1, out.size(), f);
        std::fclose(f);
        std::rename((name + ".tmp").c_str(), (name + ".rec").c_str());
    }
    if (std::getenv("TUNEBANK_RECORD_STAY") != nullptr) {
        ::pause();
    }
    return 0;
}
