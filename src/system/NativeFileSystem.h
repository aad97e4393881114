#pragma once

#include "FileSystem.h"

namespace tb {

// The operating system's files. On POSIX a backslash is a folder separator, and a path that
// does not exist letter for letter is looked up folder by folder ignoring the case of letters,
// since discs made for case-insensitive systems name ROCK.BMP what lies on disc as rock.bmp.
class NativeFileSystem : public FileSystem {
public:
    std::string currentDirectory() const override;
    bool isFile(const std::string& path) const override;
    std::optional<FileBytes> read(const std::string& path, std::size_t limit) const override;
    std::string nativePath(const std::string& path) const override;

    // The disc path with separators mapped, before any lookup.
    static std::string mappedPath(const std::string& path);
};

} // namespace tb
