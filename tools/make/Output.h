#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tb::make {

// Where the disc's files are written. Every file is written under a temporary name in its
// folder and renamed into place when complete, so a file is either as it was or whole; on a
// failure the temporary file is removed. Each operation gives the system's reason when it fails.
class Output {
public:
    struct Failure {
        std::string why;
        bool stopsAll = false; // the disk is full or read-only: nothing more can be written
        bool inSource = false; // reading the file copied from failed, not writing
    };
    using Error = std::optional<Failure>;
    // Called with the bytes copied so far, now and then.
    using Copied = std::function<void(std::uint64_t bytes)>;

    virtual ~Output() = default;

    virtual Error makeFolders(const std::filesystem::path& folder);
    virtual Error write(const std::filesystem::path& file, std::string_view bytes,
                        bool executable = false);
    // A copy that keeps the source's time of change, so that a later run sees it is the same.
    virtual Error copy(const std::filesystem::path& from, const std::filesystem::path& to,
                       const Copied& copied);
    virtual Error link(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual Error remove(const std::filesystem::path& file);
    // Removes the folder when it is empty; no error when it is not.
    virtual void removeEmptyFolder(const std::filesystem::path& folder);

protected:
    // Writes bytes into an open file descriptor; the seam where tests make a disk fill up.
    virtual Error writeAll(int fd, std::string_view bytes);
    // Copies size bytes from one open file to another, in the kernel where it can.
    virtual Error copyAll(int in, int out, std::uint64_t size, const Copied& copied);
    // The same through a buffer and writeAll.
    Error readAndWrite(int in, int out, const Copied& copied, std::uint64_t done = 0);
};

// Removes the temporary file of a write that a signal (Ctrl-C) cuts short.
void removeTemporaryFileOnSignals();

// Whether the name is one of the temporary names Output writes under.
bool isTemporaryName(const std::string& name);

} // namespace tb::make
