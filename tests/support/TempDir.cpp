/*
 * Makes a uniquely named folder on construction, fills it on request and deletes it on
 * destruction. root_ is the folder made and removed; path_ is where names are resolved, and the
 * two differ once startIn has been called. Failures throw, so a test stops at a broken setup,
 * except in the destructor.
 */
#include "TempDir.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace tb::testing {

TempDir::TempDir() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tunebank-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X characters, so pattern must be a writable string
    // and holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    root_ = pattern;
    path_ = root_;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Removes root_ and not path_, or the levels above a startIn folder would stay behind. The
    // error_code overload reports a failure without throwing out of a destructor.
    std::filesystem::remove_all(root_, ignored);
}

void TempDir::startIn(const std::string& rel) {
    // Resolved against root_, so a second call does not nest in the first.
    path_ = root_ / rel;
    std::filesystem::create_directories(path_);
}

std::filesystem::path TempDir::write(const std::string& rel, std::string_view bytes) const {
    const std::filesystem::path file = path_ / rel;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

std::filesystem::path TempDir::folder(const std::string& rel) const {
    const std::filesystem::path dir = path_ / rel;
    std::filesystem::create_directories(dir);
    return dir;
}

void TempDir::link(const std::string& rel, const std::filesystem::path& target) const {
    std::filesystem::create_symlink(target, path_ / rel);
}

void TempDir::fifo(const std::string& rel) const {
    if (::mkfifo((path_ / rel).c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make the fifo " + rel);
    }
}

void TempDir::sparse(const std::string& rel, std::string_view head, long long size) const {
    const std::filesystem::path file = write(rel, head);
    // Growing by truncate leaves a hole that reads as zeros. A size below that of head would cut
    // head short.
    if (::truncate(file.c_str(), size) != 0) {
        throw std::runtime_error("cannot grow " + file.string());
    }
}

std::string TempDir::toDisc(std::string native) {
    std::replace(native.begin(), native.end(), '/', '\\');
    return native;
}

} // namespace tb::testing
