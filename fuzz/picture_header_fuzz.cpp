// Cover and background headers: the size the headless engine gives a picture.
#include "FuzzCheck.h"
#include "system/HeaderPictureLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto picture = tb::pictureSizeFromHeader(bytes)) {
        // No larger than the Qt view would decode.
        FUZZ_CHECK(picture->width >= 1 && picture->width <= 16384);
        FUZZ_CHECK(picture->height >= 1 && picture->height <= 16384);
        FUZZ_CHECK(static_cast<long long>(picture->width) * picture->height <= 32ll << 20);
    }
    return 0;
}
