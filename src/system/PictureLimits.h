#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tb {

class PixelBudget;

struct PixelSize {
    int width = 0;
    int height = 0;
};

// Bounds on every picture the menu decodes, checked before any pixel memory is taken, so that
// each view, the headless engine and the checker refuse the same pictures.
struct PictureLimits {
    // The most of a picture file that is read; a longer file is no picture.
    static constexpr std::size_t FileBytes = 64u << 20;
    static constexpr int MaxSide = 16384;
    static constexpr long long MaxPixels = 32ll << 20;
    // Decoded pixels are counted at four bytes each, as a 32-bit image holds them.
    static constexpr std::size_t BytesPerPixel = 4;
    // The decoded pixels of all the window's pictures together, and of one page in the
    // rich-text box; a 24-album disc of ordinary covers takes a few megabytes.
    static constexpr std::size_t WindowBudget = 256u << 20;
    static constexpr std::size_t PageBudget = 256u << 20;
    // A progressive JPEG costs a pass over every block per scan. Encoders write about ten; one
    // per coefficient of three components would be 192.
    static constexpr int MaxJpegScans = 256;
};

// Whether a picture of this size may be decoded at all.
bool withinPictureLimits(PixelSize size);

// Why a picture that states this size is not to be decoded, or empty when it may be: more JPEG
// scans than any encoder writes, or more pixels than the budget has left.
std::string withholding(std::string_view bytes, PixelSize size, const PixelBudget& budget);

} // namespace tb
