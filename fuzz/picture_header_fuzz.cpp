// Cover and background headers: the size the headless engine gives a picture, and the count of
// a JPEG's scans that every view takes before decoding.
#include "FuzzCheck.h"
#include "system/PictureHeader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto picture = tb::pictureSizeFromHeader(bytes)) {
        // No larger than any view decodes.
        using tb::PictureLimits;
        FUZZ_CHECK(picture->width >= 1 && picture->width <= PictureLimits::MaxSide);
        FUZZ_CHECK(picture->height >= 1 && picture->height <= PictureLimits::MaxSide);
        FUZZ_CHECK(static_cast<long long>(picture->width) * picture->height <=
                   PictureLimits::MaxPixels);
    }
    // Each scan takes a marker and a length of its own: at least four bytes.
    const int scans = tb::jpegScanCount(bytes);
    FUZZ_CHECK(scans >= 0 && static_cast<std::size_t>(scans) <= size / 4);
    return 0;
}
