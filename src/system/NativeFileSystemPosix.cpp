#include "NativeFileSystem.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tb {
namespace {

// The system ends a name at its first NUL, so such a path would name some other file.
bool nameable(const std::string& native) {
    return native.find('\0') == std::string::npos;
}

bool exists(const std::string& native) {
    struct stat st {};
    return ::lstat(native.c_str(), &st) == 0;
}

// No system names a longer path; one this long is no file, whatever it holds.
#ifdef PATH_MAX
constexpr std::size_t MaxPath = PATH_MAX;
#else
constexpr std::size_t MaxPath = 4096;
#endif

// Where a folder may be looked into without the right to list it.
#ifdef O_PATH
constexpr int LookupOnly = O_PATH;
#else
constexpr int LookupOnly = O_RDONLY;
#endif

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&& other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    int get() const { return fd_; }

private:
    int fd_;
};

bool hasEntry(int dir, const std::string& name) {
    struct stat st {};
    return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// The folders one lookup has listed, each as its entries by their names in capitals; the first
// name in byte order when several match, so that the choice does not depend on the order the
// folder lists them in. A folder met again, through ".." or a link, is not listed again.
class Listings {
public:
    std::optional<std::string> findIgnoringCase(int dir, const std::string& name) {
        struct stat st {};
        if (::fstat(dir, &st) != 0) {
            return std::nullopt;
        }
        auto [at, added] = listed_.try_emplace({st.st_dev, st.st_ino});
        if (added) {
            list(dir, at->second);
        }
        const auto hit = at->second.find(text::upper(name));
        if (hit == at->second.end()) {
            return std::nullopt;
        }
        return hit->second;
    }

private:
    using Entries = std::unordered_map<std::string, std::string>;

    static void list(int dir, Entries& entries) {
        const int listable = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (listable < 0) {
            return;
        }
        std::unique_ptr<DIR, int (*)(DIR*)> d(::fdopendir(listable), ::closedir);
        if (!d) {
            ::close(listable);
            return;
        }
        while (const dirent* e = ::readdir(d.get())) {
            const std::string entry = e->d_name;
            if (entry == "." || entry == "..") {
                continue;
            }
            auto [at, added] = entries.try_emplace(text::upper(entry), entry);
            if (!added && entry < at->second) {
                at->second = entry;
            }
        }
    }

    std::map<std::pair<dev_t, ino_t>, Entries> listed_;
};

} // namespace

std::string NativeFileSystem::mappedPath(const std::string& path) {
    std::string out = path;
    std::replace(out.begin(), out.end(), '\\', '/');
    return out;
}

std::string NativeFileSystem::currentDirectory() const {
    std::vector<char> buf(PATH_MAX + 1);
    while (::getcwd(buf.data(), buf.size()) == nullptr) {
        if (errno != ERANGE || buf.size() > (1u << 20)) {
            // A folder that is gone or cannot be named: its relative name, so that nothing is
            // looked up in some other folder, such as the root.
            return ".";
        }
        buf.resize(buf.size() * 2);
    }
    std::string dir = buf.data();
    std::replace(dir.begin(), dir.end(), '/', '\\');
    return dir;
}

std::string NativeFileSystem::nativePath(const std::string& path) const {
    const std::string mapped = mappedPath(path);
    if (mapped.empty() || mapped.size() >= MaxPath || exists(mapped)) {
        return mapped;
    }
    // Walk the path with the folder reached so far open, so that each component costs one
    // look into one folder: keep each component that exists as written, else take a
    // case-insensitive match, else keep the rest as written.
    const bool absolute = mapped[0] == '/';
    Fd dir(::open(absolute ? "/" : ".", LookupOnly | O_DIRECTORY | O_CLOEXEC));
    bool found = dir.get() >= 0;
    Listings listings;
    std::string resolved = absolute ? "/" : "";
    resolved.reserve(mapped.size());
    std::size_t pos = absolute ? 1 : 0;
    while (pos <= mapped.size()) {
        std::size_t end = mapped.find('/', pos);
        if (end == std::string::npos) {
            end = mapped.size();
        }
        const std::string part = mapped.substr(pos, end - pos);
        const bool last = end == mapped.size();
        if (!part.empty()) {
            std::string name = part;
            if (found && !hasEntry(dir.get(), part) && part != "." && part != "..") {
                if (auto match = listings.findIgnoringCase(dir.get(), part)) {
                    name = *match;
                } else {
                    found = false;
                }
            }
            if (found && !last) {
                dir = Fd(::openat(dir.get(), name.c_str(), LookupOnly | O_DIRECTORY | O_CLOEXEC));
                found = dir.get() >= 0;
            }
            resolved += name;
            if (!last) {
                resolved += '/';
            }
        } else if (!last && !resolved.empty() && resolved.back() != '/') {
            resolved += '/';
        }
        pos = end + 1;
    }
    return resolved;
}

bool NativeFileSystem::isFile(const std::string& path) const {
    const std::string native = nativePath(path);
    struct stat st {};
    return nameable(native) && ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<FileBytes> NativeFileSystem::read(const std::string& path, std::size_t limit) const {
    const std::string native = nativePath(path);
    if (!nameable(native)) {
        return std::nullopt;
    }
    // Non-blocking so that a fifo named like a playlist cannot stall the window.
    const int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    FileBytes result;
    const auto size = static_cast<std::size_t>(std::max<off_t>(st.st_size, 0));
    result.bytes.resize(std::min(size, limit));
    std::size_t have = 0;
    const auto readSome = [fd](char* into, std::size_t room) {
        for (;;) {
            const ssize_t n = ::read(fd, into, room);
            if (n >= 0 || errno != EINTR) {
                return n;
            }
        }
    };
    while (have < result.bytes.size()) {
        const ssize_t n = readSome(result.bytes.data() + have, result.bytes.size() - have);
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        have += static_cast<std::size_t>(n);
    }
    result.bytes.resize(have);
    if (have < std::min(size, limit)) {
        return result; // the file shrank while we read it
    }
    // The file may hold more than its size said (it grew, or reports no size): read on in
    // steps up to the limit, and one byte past it to know whether it was cut.
    std::array<char, 65536> chunk{};
    for (;;) {
        const std::size_t room = std::min(chunk.size(), limit - result.bytes.size() + 1);
        const ssize_t n = readSome(chunk.data(), room);
        if (n < 0) {
            return std::nullopt;
        }
        if (n == 0) {
            break;
        }
        const auto got = static_cast<std::size_t>(n);
        const std::size_t keep = std::min(got, limit - result.bytes.size());
        result.bytes.append(chunk.data(), keep);
        if (keep < got) {
            result.truncated = true;
            break;
        }
    }
    return result;
}

} // namespace tb
