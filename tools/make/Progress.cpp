/*
 * Shows one stage at a time. begin() sets the counters, advance() adds to them, and both go
 * through draw(), which decides whether the bar is repainted. end() and say() call clear() first,
 * so that their line starts on an empty one; drawn_ remembers whether there is a bar to erase.
 */
#include "Progress.h"

#include <cstdio>
#include <ostream>

namespace tb::make {
namespace {

constexpr int BarWidth = 30;
constexpr auto RedrawEvery = std::chrono::milliseconds(100);

} // namespace

Progress::Progress(std::ostream& out, bool terminal, bool quiet)
    : out_(out), terminal_(terminal), quiet_(quiet) {
}

void Progress::begin(std::string stage, std::uint64_t total, Unit unit) {
    stage_ = std::move(stage);
    total_ = total;
    done_ = 0;
    unit_ = unit;
    draw(true);
}

void Progress::advance(std::uint64_t by) {
    done_ += by;
    draw(false);
}

void Progress::end(const std::string& summary) {
    clear();
    // Without a stage draw() does nothing, so a later say() does not bring the finished bar back.
    stage_.clear();
    if (!quiet_) {
        out_ << "tunebank-make: " << summary << '\n' << std::flush;
    }
}

// Written even when quiet, unlike the summary of end(). The forced draw then restores the bar
// below the message.
void Progress::say(const std::string& line) {
    clear();
    out_ << "tunebank-make: " << line << '\n' << std::flush;
    draw(true);
}

std::string Progress::bytes(std::uint64_t n) {
    if (n < 1000) {
        return std::to_string(n) + (n == 1 ? " byte" : " bytes");
    }
    const char* units[] = {"kB", "MB", "GB", "TB"};
    double v = static_cast<double>(n) / 1000;
    int u = 0;
    // Steps of 1000, not 1024: 1500000 becomes 1500 kB, then "1.5 MB". The limit on u keeps larger
    // values in TB.
    while (v >= 1000 && u < 3) {
        v /= 1000;
        ++u;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %s", v, units[u]);
    return buf;
}

std::string Progress::count(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

void Progress::draw(bool force) {
    if (!terminal_ || quiet_ || stage_.empty()) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    // Repaints are at least 100 ms apart, except a forced one and the one that reaches the total,
    // so the bar does not stop short of full.
    if (!force && now - lastDraw_ < RedrawEvery && done_ < total_) {
        return;
    }
    lastDraw_ = now;
    if (total_ == 0) {
        // Nothing to count yet: only the stage.
        out_ << "\r" << stage_ << " ...\x1b[K" << std::flush;
        drawn_ = true;
        return;
    }
    const double part =
        total_ == 0 ? 1.0 : static_cast<double>(done_) / static_cast<double>(total_);
    // The bar is rounded but the percentage is cut off: 999 of 1000 fills all 30 places and shows
    // 99%.
    const int filled = static_cast<int>(part * BarWidth + 0.5);
    std::string line = "\r[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(BarWidth - filled), ' ') + "] " +
                       std::to_string(static_cast<int>(part * 100)) + "% " + stage_ + ' ';
    line += unit_ == Unit::Bytes ? bytes(done_) + " of " + bytes(total_)
                                 : std::to_string(done_) + " of " + std::to_string(total_);
    out_ << line << "\x1b[K" << std::flush;
    drawn_ = true;
}

void Progress::clear() {
    // drawn_ is set only on a terminal, so redirected output gets no escape sequences from here.
    if (drawn_) {
        out_ << "\r\x1b[K" << std::flush;
        drawn_ = false;
    }
}

} // namespace tb::make
