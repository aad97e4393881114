/*
 * Makes a temporary folder and fills it with files, folders, links, fifos and sparse files for
 * tests. Names are joined to path_, which startIn moves below root_, so startIn has to come before
 * the entries meant for that folder. The destructor removes everything from root_ down.
 */
#include "Disc.h"

#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tb::hostile {

Disc::Disc() {
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real name
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "tunebank-hostile-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    root_ = pattern + "/";
    path_ = root_;
}

Disc::~Disc() {
    // With an error_code a failed removal does not throw, which would end the program if it left a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void Disc::startIn(const std::string& name) {
    path_ = root_ + name + "/";
    std::filesystem::create_directories(path_);
}

void Disc::file(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path p = path_ + name;
    std::filesystem::create_directories(p.parent_path());
    const int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::runtime_error("cannot create " + p.string());
    }
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from what is done.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) {
            ::close(fd);
            throw std::runtime_error("cannot write " + p.string());
        }
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

void Disc::folder(const std::string& name) const {
    std::filesystem::create_directories(path_ + name);
}

void Disc::link(const std::string& name, const std::string& target) const {
    // The target is stored as given and need not exist, which allows dangling links and loops.
    std::filesystem::create_symlink(target, path_ + name);
}

void Disc::copy(const std::string& name, const std::string& from) const {
    std::filesystem::copy_file(from, path_ + name);
}

void Disc::fifo(const std::string& name) const {
    if (::mkfifo((path_ + name).c_str(), 0644) != 0) {
        throw std::runtime_error("mkfifo failed");
    }
}

void Disc::sparse(const std::string& name, const std::string& head, long long size) const {
    file(name, head);
    // Growing the file leaves a hole that reads as zeros.
    if (::truncate((path_ + name).c_str(), size) != 0) {
        throw std::runtime_error("truncate failed");
    }
}

} // namespace tb::hostile
