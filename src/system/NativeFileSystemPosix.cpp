#include "NativeFileSystem.h"
#include "text/Text.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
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

// The entry of folder dir whose name equals name ignoring case; the first in byte order when
// several do, so that the choice does not depend on the order the folder lists them in.
std::optional<std::string> findIgnoringCase(const std::string& dir, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
    if (!d) {
        return std::nullopt;
    }
    const std::string wanted = text::upper(name);
    std::optional<std::string> best;
    while (const dirent* e = ::readdir(d.get())) {
        const std::string entry = e->d_name;
        if (entry == "." || entry == "..") {
            continue;
        }
        if (text::upper(entry) == wanted && (!best || entry < *best)) {
            best = entry;
        }
    }
    return best;
}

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
    if (mapped.empty() || exists(mapped)) {
        return mapped;
    }
    // Walk the path: keep each component that exists as written, else take a case-insensitive
    // match, else keep the rest as written.
    std::string resolved = mapped[0] == '/' ? "/" : "";
    std::size_t pos = mapped[0] == '/' ? 1 : 0;
    bool found = true;
    while (pos <= mapped.size()) {
        std::size_t end = mapped.find('/', pos);
        if (end == std::string::npos) {
            end = mapped.size();
        }
        std::string part = mapped.substr(pos, end - pos);
        const bool last = end == mapped.size();
        if (!part.empty()) {
            std::string candidate = resolved + part;
            if (found && !exists(candidate) && part != "." && part != "..") {
                if (auto match = findIgnoringCase(resolved, part)) {
                    candidate = resolved + *match;
                } else {
                    found = false;
                }
            }
            resolved = candidate;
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
