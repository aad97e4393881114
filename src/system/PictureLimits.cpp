/*
 * Decides whether a picture may be decoded, from its stated size, its JPEG scan count and the
 * pixel budget left. It only asks the budget and reserves nothing.
 */
#include "PictureLimits.h"

#include "PictureHeader.h"
#include "PixelBudget.h"

namespace tb {
namespace {

// Rounds down: 1572864 bytes read as 1 MB.
std::string megabytes(std::size_t bytes) {
    return std::to_string(bytes >> 20) + " MB";
}

} // namespace

// Both limits are inclusive: 16384 x 2048 is exactly MaxPixels and passes, 16384 x 2049 does not.
bool withinPictureLimits(PixelSize size) {
    return size.width > 0 && size.height > 0 && size.width <= PictureLimits::MaxSide &&
           size.height <= PictureLimits::MaxSide &&
           static_cast<long long>(size.width) * size.height <= PictureLimits::MaxPixels;
}

std::string withholding(std::string_view bytes, PixelSize size, const PixelBudget& budget) {
    // Zero for other formats, so they go straight on to the budget.
    const int scans = jpegScanCount(bytes);
    if (scans > PictureLimits::MaxJpegScans) {
        return "a JPEG of " + std::to_string(scans) + " scans, more than the " +
               std::to_string(PictureLimits::MaxJpegScans) + " any encoder writes";
    }
    if (!budget.fits(size)) {
        return std::to_string(size.width) + " x " + std::to_string(size.height) +
               " pixels, more than the " + megabytes(budget.left()) + " left of the " +
               megabytes(budget.total()) + " for decoded pictures";
    }
    return {};
}

} // namespace tb
