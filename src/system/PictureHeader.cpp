/*
 * Reads facts about a picture from its encoded bytes without decoding pixels. The size reader
 * tells the format by its leading bytes, picks width and height from fixed offsets or, for a JPEG,
 * from a walk over its segments, and passes them through the picture limits, so an unknown format,
 * a cut-off header and a refused size all come back as nothing. The scan counter walks a JPEG
 * further, through its compressed data as well. Neither keeps state between calls.
 */
#include "PictureHeader.h"

#include <algorithm>
#include <cstdint>

namespace tb {
namespace {

// Low byte first: 0x10 0x27 gives 0x2710, which is 10000. Nothing here checks the range, so
// callers must make sure that at + n lies within b.
std::uint32_t le(std::string_view b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
    }
    return v;
}

std::uint32_t be(std::string_view b, std::size_t at, int n) {
    std::uint32_t v = 0;
    for (int k = 0; k < n; ++k) {
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(k)]);
    }
    return v;
}

std::optional<PixelSize> sane(long long w, long long h) {
    // Past the largest side, any value does: the limits refuse it.
    const auto side = [](long long v) {
        // Clamping before the cast keeps an unsigned 32-bit side within int: 4294967295 becomes
        // 16385, one past the limit, and a negative side becomes 0.
        return static_cast<int>(std::clamp<long long>(v, 0, PictureLimits::MaxSide + 1));
    };
    const PixelSize size{side(w), side(h)};
    return withinPictureLimits(size) ? std::optional(size) : std::nullopt;
}

bool isJpeg(std::string_view b) {
    return b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF &&
           static_cast<unsigned char>(b[1]) == 0xD8;
}

std::optional<PixelSize> jpegSize(std::string_view b) {
    std::size_t i = 2;
    // The frame size ends at i + 8, so the reads below stay inside b.
    while (i + 9 < b.size()) {
        if (static_cast<unsigned char>(b[i]) != 0xFF) {
            return std::nullopt;
        }
        const auto marker = static_cast<unsigned char>(b[i + 1]);
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        const std::uint32_t len = be(b, i + 2, 2);
        // C4, C8 and CC lie in the same range but do not start a frame.
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            return sane(be(b, i + 7, 2), be(b, i + 5, 2));
        }
        if (len < 2) {
            return std::nullopt;
        }
        // The length counts its own two bytes but not the marker's: 16 moves on by 18.
        i += 2 + len;
    }
    return std::nullopt;
}

} // namespace

std::optional<PixelSize> pictureSizeFromHeader(std::string_view b) {
    if (b.size() >= 26 && b.starts_with("BM")) {
        const std::uint32_t header = le(b, 14, 4);
        if (header == 12) {
            return sane(le(b, 18, 2), le(b, 20, 2));
        }
        if (header >= 40) {
            const auto w = static_cast<std::int32_t>(le(b, 18, 4));
            const auto h = static_cast<std::int32_t>(le(b, 22, 4));
            // A negative height marks rows stored top down. Widening comes before the negation
            // because -2147483648 has no positive 32-bit counterpart.
            return sane(w, h < 0 ? -static_cast<long long>(h) : h);
        }
        return std::nullopt;
    }
    if (b.size() >= 24 && b.starts_with("\x89PNG\r\n\x1a\n")) {
        return sane(be(b, 16, 4), be(b, 20, 4));
    }
    if (b.size() >= 10 && (b.starts_with("GIF87a") || b.starts_with("GIF89a"))) {
        return sane(le(b, 6, 2), le(b, 8, 2));
    }
    if (isJpeg(b)) {
        return jpegSize(b);
    }
    return std::nullopt;
}

int jpegScanCount(std::string_view b) {
    if (!isJpeg(b)) {
        return 0;
    }
    const auto at = [&b](std::size_t i) { return static_cast<unsigned char>(b[i]); };
    int scans = 0;
    std::size_t i = 2;
    while (i + 1 < b.size()) {
        // Entropy-coded data holds no 0xFF but as 0xFF 0x00, so a marker is found by skipping.
        if (at(i) != 0xFF) {
            ++i;
            continue;
        }
        const unsigned marker = at(i + 1);
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
            i += 2; // stuffed byte, restart or other marker without a length
            continue;
        }
        if (marker == 0xD9 || i + 3 >= b.size()) {
            break; // the image ends
        }
        const std::uint32_t len = be(b, i + 2, 2);
        if (len < 2) {
            break;
        }
        if (marker == 0xDA) {
            ++scans;
        }
        // After a scan header this lands on the compressed data, which the loop then steps through
        // byte by byte.
        i += 2 + len;
    }
    return scans;
}

} // namespace tb
