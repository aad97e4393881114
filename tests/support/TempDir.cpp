#include "TempDir.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tb::testing {

TempDir::TempDir() {
    // A name nobody else holds: create_directory fails on one that exists.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto dir = base / ("tunebank-test-" + std::to_string(random() % 1000000000));
        std::error_code error;
        if (std::filesystem::create_directory(dir, error)) {
            root_ = dir;
            path_ = root_;
            return;
        }
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TempDir::startIn(const std::string& rel) {
    path_ = root_ / fromUtf8(rel);
    std::filesystem::create_directories(path_);
}

std::filesystem::path TempDir::write(const std::string& rel, std::string_view bytes) const {
    const std::filesystem::path file = path_ / fromUtf8(rel);
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
    return file;
}

std::filesystem::path TempDir::folder(const std::string& rel) const {
    const std::filesystem::path dir = path_ / fromUtf8(rel);
    std::filesystem::create_directories(dir);
    return dir;
}

void TempDir::link(const std::string& rel, const std::filesystem::path& target) const {
    std::filesystem::create_symlink(target, path_ / fromUtf8(rel));
}

void TempDir::fifo(const std::string& rel) const {
#ifdef _WIN32
    throw std::runtime_error("Windows has no fifos: " + rel);
#else
    if (::mkfifo((path_ / rel).c_str(), 0644) != 0) {
        throw std::runtime_error("cannot make the fifo " + rel);
    }
#endif
}

void TempDir::sparse(const std::string& rel, std::string_view head, long long size) const {
    const std::filesystem::path file = write(rel, head);
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size));
}

std::filesystem::path TempDir::fromUtf8(const std::string& s) {
    return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

std::string TempDir::utf8(const std::filesystem::path& p) {
    const std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

std::string TempDir::toDisc(std::string native) {
    std::replace(native.begin(), native.end(), '/', '\\');
    return native;
}

} // namespace tb::testing
