/*
 * Puts files in place through a temporary neighbour. write() and copy() create a Temporary in the
 * target's folder, fill it through writeAll() or copyAll(), and let commit() rename it over the
 * target; on an early return its destructor removes it. The folder must exist by then, as mkstemp
 * does not create it. The name being written is also kept in pending for onSignal(), which has
 * room for one, so two Temporary objects must not be alive at once.
 */
#include "Output.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tb::make {
namespace {

namespace fs = std::filesystem;

// isTemporaryName() recognises leftovers by this prefix, so the names made in Temporary and link()
// must keep using it.
constexpr const char* TemporaryPrefix = ".tbmake-";
// 1,048,576 bytes: the most that one copying step moves, and so also the spacing of the progress
// calls.
constexpr std::size_t CopyBlock = 1u << 20;

// The temporary file being written, for the signal handler; one at a time.
std::array<char, 4096> pending{};
// Set only once the whole name is in pending, so the handler does not unlink half a path.
std::atomic<bool> havePending{false};

// Uses only calls that are allowed in a signal handler, which is why the name is in a plain array.
// With the default action restored, raising the signal again ends the process as killed by it,
// which a calling shell can see.
void onSignal(int signal) {
    if (havePending.load()) {
        ::unlink(pending.data());
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The default argument reads errno at the moment of the call, so call this before anything else
// that could change it. A full disk, a used-up quota and a read-only file system set stopsAll.
Output::Failure reason(int error = errno) {
    return {std::strerror(error), error == ENOSPC || error == EDQUOT || error == EROFS};
}

// A new temporary file beside target, open for writing.
class Temporary {
public:
    explicit Temporary(const fs::path& target) {
        std::string pattern = (target.parent_path() / TemporaryPrefix).string() + "XXXXXX";
        // mkstemp fills in the X's within pattern and creates the file readable by its owner only;
        // commit() sets the final mode.
        fd_ = ::mkstemp(pattern.data());
        if (fd_ < 0) {
            error_ = reason();
            return;
        }
        path_ = pattern;
        // A path too long for the array is left to the destructor alone.
        if (path_.size() < pending.size()) {
            std::memcpy(pending.data(), path_.c_str(), path_.size() + 1);
            havePending = true;
        }
    }
    ~Temporary() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
        // Cleared after the unlink, so that a signal in between still finds the name.
        havePending = false;
    }
    // A copy would close the same descriptor and unlink the same file a second time.
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    int fd() const { return fd_; }
    const Output::Error& error() const { return error_; }

    // Closes the file and renames it to target.
    Output::Error commit(const fs::path& target, mode_t mode) {
        if (::fchmod(fd_, mode) != 0) {
            return reason();
        }
        const int closed = ::close(fd_);
        // Marked as closed even when close failed, so that the destructor does not close it again.
        // A failed close still counts, because some file systems report a lost write only there.
        fd_ = -1;
        if (closed != 0) {
            return reason();
        }
        // Both names are in one folder, so the rename stays within a file system and replaces an
        // existing target in one step.
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            return reason();
        }
        path_.clear();
        havePending = false;
        return std::nullopt;
    }

private:
    int fd_ = -1;
    std::string path_;
    Output::Error error_;
};

} // namespace

Output::Error Output::makeFolders(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) {
        return reason(error.value());
    }
    return std::nullopt;
}

// write() may take fewer bytes than offered, so the rest is offered again until none is left. An
// interrupted call that wrote nothing is repeated.
Output::Error Output::writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return reason();
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return std::nullopt;
}

Output::Error Output::write(const fs::path& file, std::string_view bytes, bool executable) {
    Temporary temp(file);
    if (temp.error()) {
        return temp.error();
    }
    // Returning here destroys temp, and the earlier file stays as it was.
    if (auto error = writeAll(temp.fd(), bytes)) {
        return error;
    }
    return temp.commit(file, executable ? 0755 : 0644);
}

Output::Error Output::copy(const fs::path& from, const fs::path& to, const Copied& copied) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        // Filled in by hand rather than taken whole from reason(): a source that cannot be opened
        // does not stop the other files.
        return Failure{reason().why, false, true};
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closeIn{in};
    struct stat st {};
    if (::fstat(in, &st) != 0) {
        return reason();
    }
    Temporary temp(to);
    if (temp.error()) {
        return temp.error();
    }
    if (auto error = copyAll(in, temp.fd(), static_cast<std::uint64_t>(st.st_size), copied)) {
        return error;
    }
    // Access time first, then time of change, as futimens expects. This has to follow the last
    // write, which would set a new time, and precede commit(), which closes the descriptor.
    const std::array<timespec, 2> times = {st.st_atim, st.st_mtim};
    if (::futimens(temp.fd(), times.data()) != 0) {
        return reason();
    }
    return temp.commit(to, 0644);
}

Output::Error Output::copyAll(int in, int out, std::uint64_t size, const Copied& copied) {
    // In the kernel, without the bytes passing through here, where the file system allows.
    std::uint64_t done = 0;
    while (done < size) {
        // The null offsets make both descriptors move their own positions, so readAndWrite() can
        // go on exactly where this loop stops.
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr,
                                            std::min<std::uint64_t>(size - done, CopyBlock), 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Only a refusal of the very first step means that the kernel cannot copy between these
        // two files. Once bytes have been copied, an error is a real one and is returned.
        if (n < 0 && done == 0 &&
            (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
             errno == EBADF)) {
            return readAndWrite(in, out, copied);
        }
        if (n < 0) {
            return reason();
        }
        if (n == 0) {
            break; // the file got shorter; what there was is copied
        }
        done += static_cast<std::uint64_t>(n);
        if (copied) {
            copied(done);
        }
    }
    // A file that grew since it was measured: the rest the ordinary way.
    return done == size ? std::nullopt : readAndWrite(in, out, copied, done);
}

// Reads to the end of the file whatever its measured size. done brings in what copyAll() has
// already counted, so copied keeps receiving totals and not steps.
Output::Error Output::readAndWrite(int in, int out, const Copied& copied, std::uint64_t done) {
    // One buffer for each thread, kept from file to file instead of allocated for each copy.
    static thread_local std::string block(CopyBlock, '\0');
    for (;;) {
        const ssize_t n = ::read(in, block.data(), block.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failure{reason().why, false, true};
        }
        if (n == 0) {
            return std::nullopt;
        }
        if (auto error =
                writeAll(out, std::string_view(block.data(), static_cast<std::size_t>(n)))) {
            return error;
        }
        done += static_cast<std::uint64_t>(n);
        if (copied) {
            copied(done);
        }
    }
}

// A hard link is a second name for the same file, so its mode and times are those of the source
// and there is nothing to commit.
Output::Error Output::link(const fs::path& from, const fs::path& to) {
    // A link is made whole or not at all; only a file already there needs the detour.
    if (::link(from.c_str(), to.c_str()) == 0) {
        return std::nullopt;
    }
    if (errno != EEXIST) {
        return reason();
    }
    // Linked under a temporary name, so that the file there is replaced at once.
    std::string pattern = (to.parent_path() / TemporaryPrefix).string() + "XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        return reason();
    }
    ::close(fd);
    ::unlink(pattern.c_str());
    if (::link(from.c_str(), pattern.c_str()) != 0) {
        return reason();
    }
    if (::rename(pattern.c_str(), to.c_str()) != 0) {
        // Taken before the unlink, which may change errno.
        const Output::Failure why = reason();
        ::unlink(pattern.c_str());
        return why;
    }
    return std::nullopt;
}

// A file that is already gone counts as removed.
Output::Error Output::remove(const fs::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        return reason();
    }
    return std::nullopt;
}

void Output::removeEmptyFolder(const fs::path& folder) {
    ::rmdir(folder.c_str());
}

void removeTemporaryFileOnSignals() {
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) {
        std::signal(s, onSignal);
    }
}

// Compares the prefix and the length, not the last six characters: ".tbmake-Ab12xY" has 8 + 6 = 14
// characters and matches.
bool isTemporaryName(const std::string& name) {
    return name.starts_with(TemporaryPrefix) && name.size() == std::strlen(TemporaryPrefix) + 6;
}

} // namespace tb::make
