#pragma once

#include <cstdint>
#include <string>

namespace tb::testing {

// An uncompressed 24-bit BMP of the given size, grey all over.
inline std::string bmpFile(int width, int height) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const auto pixels = static_cast<std::uint32_t>(rowBytes * height);
    std::string b;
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
    b.append(pixels, '\x80');
    return b;
}

} // namespace tb::testing
