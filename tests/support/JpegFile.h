#pragma once

#include <cstdint>
#include <string>

namespace tb::testing {

// A grey progressive JPEG of width x height in scans scans: its DC scan, then scans of the
// other coefficients that hold nothing (runs of empty blocks). Every scan still has a decoder
// visit every block, so a few bytes a scan cost it a pass over the whole picture.
inline std::string progressiveJpeg(int width, int height, int scans) {
    // Entropy-coded data: bits packed from the top, 0xFF followed by a stuffed 0x00.
    struct Bits {
        std::string out;
        unsigned acc = 0;
        int n = 0;
        void put(unsigned value, int count) {
            for (int k = count - 1; k >= 0; --k) {
                acc = (acc << 1) | ((value >> k) & 1u);
                if (++n == 8) {
                    out += static_cast<char>(acc);
                    if (acc == 0xFF) {
                        out += '\0';
                    }
                    acc = 0;
                    n = 0;
                }
            }
        }
        std::string done() {
            while (n != 0) {
                put(1, 1);
            }
            return out;
        }
    };
    const auto segment = [](unsigned marker, const std::string& data) {
        const auto length = static_cast<unsigned>(data.size() + 2);
        return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)} +
               data;
    };
    const auto u16 = [](int v) {
        return std::string{static_cast<char>((v >> 8) & 0xFF), static_cast<char>(v & 0xFF)};
    };
    const long long blocks = ((width + 7LL) / 8) * ((height + 7LL) / 8);
    Bits dc;
    dc.out.assign(static_cast<std::size_t>(blocks / 8), '\0'); // a difference of 0: code "0"
    dc.put(0, static_cast<int>(blocks % 8));
    Bits ac;
    long long left = blocks;
    while (left >= 1 << 14) {
        const long long run = left < (1 << 15) - 1 ? left : (1 << 15) - 1;
        ac.put(0, 1); // EOB14, "0", then the run's low 14 bits
        ac.put(static_cast<unsigned>(run - (1 << 14)), 14);
        left -= run;
    }
    for (; left > 0; --left) {
        ac.put(0b10, 2); // EOB0: one empty block
    }
    const std::string acScan = segment(0xDA, std::string{1, 1, 0x01, 1, 63, 0}) + ac.done();
    std::string jpeg = "\xFF\xD8" + segment(0xDB, std::string(1, '\0') + std::string(64, '\1'));
    jpeg += segment(0xC2, std::string(1, 8) + u16(height) + u16(width) + "\x01\x01\x11" +
                              std::string(1, '\0'));
    std::string dcTable(1, '\0');
    dcTable += '\1';
    dcTable.append(15, '\0');
    dcTable += '\0';
    jpeg += segment(0xC4, dcTable);
    std::string acTable = "\x11\x01\x01";
    acTable.append(14, '\0');
    acTable += "\xE0";
    acTable += '\0';
    jpeg += segment(0xC4, acTable);
    jpeg += segment(0xDA, std::string{1, 1, 0, 0, 0, 0}) + dc.done();
    for (int i = 1; i < scans; ++i) {
        jpeg += acScan;
    }
    return jpeg + "\xFF\xD9";
}

} // namespace tb::testing
