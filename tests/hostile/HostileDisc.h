#pragma once

// A disc folder made in a temporary directory, and the headless window started on it.

#include "app/frmMP3.h"
#include "platform/HeaderPictureLoader.h"
#include "platform/NativeFileSystem.h"
#include "platform/RecordingLauncher.h"

#include <memory>
#include <string>
#include <vector>

namespace tb::hostile {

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
    void fifo(const std::string& name) const;
    // A file of size bytes that holds only head, without taking the space.
    void sparse(const std::string& name, const std::string& head, long long size) const;

private:
    std::string root_;
    std::string path_;
};

// The native file system with the disc as its current directory, so no test changes its own.
class DiscFileSystem : public NativeFileSystem {
public:
    explicit DiscFileSystem(std::string start) : start_(std::move(start)) {}
    std::string currentDirectory() const override;

private:
    std::string start_;
};

struct Menu {
    explicit Menu(const Disc& disc);

    DiscFileSystem fs;
    RecordingLauncher launcher;
    HeaderPictureLoader pictures{fs};
    std::vector<std::string> reports;
    frmMP3 window;
};

// The window as a person sees it: started, with the indices of the tiles shown.
std::vector<int> shownTiles(const frmMP3& window);

} // namespace tb::hostile
