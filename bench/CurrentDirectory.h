#pragma once

#include <filesystem>

namespace tb::bench {

// The window takes its start directory from the process, as it does when run from a disc;
// this moves there for one benchmark and back afterwards.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const std::filesystem::path& dir)
        : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~CurrentDirectory() {
        std::error_code ignored;
        std::filesystem::current_path(previous_, ignored);
    }
    CurrentDirectory(const CurrentDirectory&) = delete;
    CurrentDirectory& operator=(const CurrentDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

} // namespace tb::bench
