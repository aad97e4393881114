/*
 * Packs a literal colour or a reference to a system colour into one 32-bit value, with the top bit
 * telling which it is.
 */
#pragma once

#include <cstdint>

namespace tb {

// A colour value as the window logic holds it: 0x00BBGGRR, or 0x800000nn for system colour nn.
class Colour {
public:
    constexpr Colour() = default;
    constexpr explicit Colour(std::uint32_t value) : value_(value) {}

    constexpr std::uint32_t value() const { return value_; }
    constexpr bool isSystem() const { return (value_ & 0x80000000u) != 0; }
    // Meaningful only when isSystem() is true, since red() reads the same low byte: 0x8000000F
    // gives index 15.
    constexpr int systemIndex() const { return static_cast<int>(value_ & 0xFFu); }
    constexpr int red() const { return static_cast<int>(value_ & 0xFFu); }
    constexpr int green() const { return static_cast<int>((value_ >> 8) & 0xFFu); }
    constexpr int blue() const { return static_cast<int>((value_ >> 16) & 0xFFu); }

    friend constexpr bool operator==(Colour, Colour) = default;

private:
    std::uint32_t value_ = 0;
};

namespace colours {
// Red is the lowest byte, so this value gives red 255 and green and blue 0.
inline constexpr Colour Red{0x000000FFu};
inline constexpr Colour WindowBackground{0x80000005u};
inline constexpr Colour WindowText{0x80000008u};
inline constexpr Colour ButtonFace{0x8000000Fu};
inline constexpr Colour ButtonText{0x80000012u};
} // namespace colours

} // namespace tb
