#pragma once

#include "system/FileSystem.h"

#include <map>
#include <set>

namespace tb {

// A disc held in memory, for fuzzing and tests. Paths are in the disc's form; a path that is
// not stored letter for letter is matched ignoring case, as the native file system does.
class MemoryFileSystem : public FileSystem {
public:
    explicit MemoryFileSystem(std::string currentDirectory = "C:\\DISC");

    void addFile(const std::string& path, std::string bytes);
    // Named like a file but not one: a folder, a dangling link or a device.
    void addNonFile(const std::string& path);
    // An ordinary file whose reading fails.
    void addUnreadable(const std::string& path);

    // Bytes handed out by read() so far, to check that reading stays bounded.
    std::size_t bytesRead() const { return bytesRead_; }

    std::string currentDirectory() const override { return currentDirectory_; }
    bool isFile(const std::string& path) const override;
    std::optional<FileBytes> read(const std::string& path, std::size_t limit) const override;
    std::string nativePath(const std::string& path) const override;

private:
    enum class Kind { File, NonFile, Unreadable };
    struct Entry {
        Kind kind = Kind::File;
        std::string bytes;
    };
    const std::pair<const std::string, Entry>* find(const std::string& path) const;

    std::string currentDirectory_;
    std::map<std::string, Entry> entries_;
    mutable std::size_t bytesRead_ = 0;
};

} // namespace tb
