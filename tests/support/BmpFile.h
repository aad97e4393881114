/*
 * Builds a BMP file in memory as a byte string, so that tests need no picture files: 54 bytes of
 * headers, then one pixel row repeated height times.
 */
#pragma once

#include <cstdint>
#include <string>

namespace tb::testing {

// An uncompressed 24-bit BMP of the given size in one colour, grey unless told.
inline std::string bmpFile(int width, int height, std::uint8_t red = 0x80,
                           std::uint8_t green = 0x80, std::uint8_t blue = 0x80) {
    // A BMP row is padded to a multiple of four bytes: width 65 gives 195 bytes of colour, (195 +
    // 3) / 4 * 4 = 196.
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const auto pixels = static_cast<std::uint32_t>(rowBytes * height);
    std::string b;
    // Appends the low n bytes of v, lowest first, the order BMP numbers have.
    const auto put = [&b](std::uint32_t v, int n) {
        for (int k = 0; k < n; ++k) {
            b += static_cast<char>((v >> (8 * k)) & 0xFF);
        }
    };
    b += "BM";
    put(54 + pixels, 4);
    put(0, 4);
    put(54, 4);
    put(40, 4);
    put(static_cast<std::uint32_t>(width), 4);
    put(static_cast<std::uint32_t>(height), 4);
    put(1, 2);
    put(24, 2);
    put(0, 4);
    put(pixels, 4);
    put(2835, 4);
    put(2835, 4);
    put(0, 4);
    put(0, 4);
    const std::string row = [&] {
        // BMP stores a pixel as blue, green, red.
        std::string pixel{static_cast<char>(blue), static_cast<char>(green),
                          static_cast<char>(red)};
        std::string r;
        for (int x = 0; x < width; ++x) {
            r += pixel;
        }
        r.resize(static_cast<std::size_t>(rowBytes), '\0');
        return r;
    }();
    for (int y = 0; y < height; ++y) {
        b += row;
    }
    return b;
}

} // namespace tb::testing
