#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace tb {

// Integers of the window logic are 16-bit signed. Results computed wider are clamped, never
// wrapped, so an absurd window size cannot flip a popup to the other side.
constexpr std::int16_t clamp16(long long v) {
    if (v < std::numeric_limits<std::int16_t>::min()) {
        return std::numeric_limits<std::int16_t>::min();
    }
    if (v > std::numeric_limits<std::int16_t>::max()) {
        return std::numeric_limits<std::int16_t>::max();
    }
    return static_cast<std::int16_t>(v);
}

// Nearest integer, a half going to the even neighbour (2.5 gives 2, 3.5 gives 4).
inline long long roundHalfEven(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    constexpr double limit = 9.0e18;
    if (v >= limit) {
        return static_cast<long long>(limit);
    }
    if (v <= -limit) {
        return -static_cast<long long>(limit);
    }
    double r = std::round(v);
    if (std::fabs(v - std::trunc(v)) == 0.5) {
        r = 2.0 * std::round(v / 2.0);
    }
    return static_cast<long long>(r);
}

inline std::int16_t toInt16(double v) {
    return clamp16(roundHalfEven(v));
}

} // namespace tb
