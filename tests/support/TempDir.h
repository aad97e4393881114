#pragma once

// A disc folder of a test's own, written by the test and removed with everything in it.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tb::testing {

class TempDir {
public:
    TempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tunebank-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("cannot make a temporary folder");
        }
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // rel uses "/" and may name folders that do not exist yet.
    std::filesystem::path write(const std::string& rel, std::string_view bytes) const {
        const std::filesystem::path file = path_ / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            throw std::runtime_error("cannot write " + file.string());
        }
        return file;
    }

    std::filesystem::path folder(const std::string& rel) const {
        const std::filesystem::path dir = path_ / rel;
        std::filesystem::create_directories(dir);
        return dir;
    }

    // The folder as the logic names it: backslashes, no final one.
    std::string discPath() const { return toDisc(path_.string()); }

    static std::string toDisc(std::string native) {
        std::replace(native.begin(), native.end(), '/', '\\');
        return native;
    }

private:
    std::filesystem::path path_;
};

} // namespace tb::testing
