#pragma once

// A disc folder of a test's own, made in the system's temporary directory, written by the
// test and removed with everything in it. Names are relative to the disc's folder, use "/"
// and may name folders that do not exist yet.

#include <filesystem>
#include <string>
#include <string_view>

namespace tb::testing {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The disc's folder: the temporary folder, or the folder below it that startIn named.
    const std::filesystem::path& path() const { return path_; }
    // Makes a folder below the temporary one the disc's folder, to start in instead.
    void startIn(const std::string& rel);

    std::filesystem::path write(const std::string& rel, std::string_view bytes) const;
    std::filesystem::path folder(const std::string& rel) const;
    void remove(const std::string& rel) const { std::filesystem::remove_all(path_ / rel); }
    void link(const std::string& rel, const std::filesystem::path& target) const;
    void fifo(const std::string& rel) const;
    // A file of size bytes that holds only head, without taking the space.
    void sparse(const std::string& rel, std::string_view head, long long size) const;

    // The disc's folder as the logic names it: backslashes, no final one.
    std::string discPath() const { return toDisc(path_.string()); }
    static std::string toDisc(std::string native);

private:
    std::filesystem::path root_;
    std::filesystem::path path_;
};

} // namespace tb::testing
