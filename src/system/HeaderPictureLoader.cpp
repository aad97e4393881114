#include "HeaderPictureLoader.h"

#include <cstdint>

namespace tb {
namespace {

// The largest pictures the Qt view decodes; a larger one shows nothing there, so none here.
constexpr int MaxSide = 16384;
constexpr long long MaxPixels = 32ll << 20;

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
    if (w <= 0 || h <= 0 || w > MaxSide || h > MaxSide || w * h > MaxPixels) {
        return std::nullopt;
    }
    return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

std::optional<PixelSize> jpegSize(std::string_view b) {
    std::size_t i = 2;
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
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            return sane(be(b, i + 7, 2), be(b, i + 5, 2));
        }
        if (len < 2) {
            return std::nullopt;
        }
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
        if (header >= 40 && b.size() >= 26) {
            const auto w = static_cast<std::int32_t>(le(b, 18, 4));
            const auto h = static_cast<std::int32_t>(le(b, 22, 4));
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
    if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF &&
        static_cast<unsigned char>(b[1]) == 0xD8) {
        return jpegSize(b);
    }
    return std::nullopt;
}

PicturePtr HeaderPictureLoader::load(const std::string& path) {
    auto file = fs_.read(path, 1 << 20);
    if (!file) {
        return nullptr;
    }
    auto size = pictureSizeFromHeader(file->bytes);
    if (!size) {
        return nullptr;
    }
    return std::make_shared<Picture>(path, size->width, size->height);
}

} // namespace tb
