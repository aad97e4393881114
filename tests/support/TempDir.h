#pragma once

// A disc folder of a test's own, written by the test and removed with everything in it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tb::testing {

class TempDir {
public:
    TempDir() {
        // A name nobody else holds: create_directory fails on one that exists.
        std::random_device seed;
        std::mt19937_64 random(seed());
        const auto base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            const auto dir = base / ("tunebank-test-" + std::to_string(random() % 1000000000));
            std::error_code error;
            if (std::filesystem::create_directory(dir, error)) {
                path_ = dir;
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder");
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // rel is UTF-8, uses "/" and may name folders that do not exist yet.
    std::filesystem::path write(const std::string& rel, std::string_view bytes) const {
        const std::filesystem::path file = path_ / fromUtf8(rel);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + file.string());
        }
        return file;
    }

    std::filesystem::path folder(const std::string& rel) const {
        const std::filesystem::path dir = path_ / fromUtf8(rel);
        std::filesystem::create_directories(dir);
        return dir;
    }

    // The folder as the logic names it: backslashes, no final one.
    std::string discPath() const { return toDisc(utf8(path_)); }

    // Windows names files in UTF-16; the program's text is UTF-8 everywhere.
    static std::filesystem::path fromUtf8(const std::string& s) {
        return std::filesystem::path(std::u8string(s.begin(), s.end()));
    }
    static std::string utf8(const std::filesystem::path& p) {
        const std::u8string s = p.u8string();
        return std::string(s.begin(), s.end());
    }

    static std::string toDisc(std::string native) {
        std::replace(native.begin(), native.end(), '/', '\\');
        return native;
    }

private:
    std::filesystem::path path_;
};

} // namespace tb::testing
