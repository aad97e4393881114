#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tb {

struct FileBytes {
    std::string bytes;
    bool truncated = false; // the file held more than the limit asked for
};

struct TextLines {
    std::vector<std::string> lines; // decoded to UTF-8, without their line ends
    bool truncated = false;
};

// The files of a disc, named by paths in the disc's own form (backslashes).
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // The current directory in the disc's form; a drive's root ends in a backslash.
    virtual std::string currentDirectory() const = 0;
    // True only for an ordinary file (not a folder, device or dangling link).
    virtual bool isFile(const std::string& path) const = 0;
    // At most limit bytes of an ordinary file; nothing when it cannot be opened.
    virtual std::optional<FileBytes> read(const std::string& path, std::size_t limit) const = 0;
    // The path as the operating system names the file, for messages and for starting programs.
    virtual std::string nativePath(const std::string& path) const = 0;

    std::optional<TextLines> readLines(const std::string& path, std::size_t limit) const;
};

} // namespace tb
