#pragma once

#include <string>

namespace tb::hostile {

// A disc folder made in a temporary directory, removed with it.
class Disc {
public:
    Disc();
    ~Disc();
    Disc(const Disc&) = delete;
    Disc& operator=(const Disc&) = delete;

    // The folder as the operating system names it, with a trailing slash.
    const std::string& path() const { return path_; }
    // A subfolder to start in instead, created below the temporary folder.
    void startIn(const std::string& name);

    void file(const std::string& name, const std::string& bytes) const;
    void folder(const std::string& name) const;
    void link(const std::string& name, const std::string& target) const;
    // A copy of the file from, with its permissions.
    void copy(const std::string& name, const std::string& from) const;
    void fifo(const std::string& name) const;
    // A file of size bytes that holds only head, without taking the space.
    void sparse(const std::string& name, const std::string& head, long long size) const;

private:
    std::string root_;
    std::string path_;
};

} // namespace tb::hostile
