#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

namespace tb::make {

// What the tool is doing, on standard error: on a terminal one line redrawn in place with a
// bar, else a plain line when a stage ends. Messages go between, never into the bar.
class Progress {
public:
    enum class Unit { Files, Bytes };

    Progress(std::ostream& out, bool terminal, bool quiet = false);

    void begin(std::string stage, std::uint64_t total, Unit unit = Unit::Files);
    void advance(std::uint64_t by = 1);
    // Ends the stage with what it did, as a line of its own.
    void end(const std::string& summary);
    // A message of its own line, for instance a file that cannot be read.
    void say(const std::string& line);

    // "1.5 MB", "300 bytes".
    static std::string bytes(std::uint64_t n);
    // "1 song", "12 songs".
    static std::string count(std::size_t n, const char* one, const char* many);

private:
    void draw(bool force);
    void clear();

    std::ostream& out_;
    bool terminal_;
    bool quiet_;
    std::string stage_;
    std::uint64_t total_ = 0;
    std::uint64_t done_ = 0;
    Unit unit_ = Unit::Files;
    bool drawn_ = false;
    std::chrono::steady_clock::time_point lastDraw_{};
};

} // namespace tb::make
