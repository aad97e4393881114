// Cover and background headers: the size the headless engine gives a picture.
#include "FuzzCheck.h"
#include "platform/HeaderPictureLoader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto picture = tb::pictureSizeFromHeader(bytes)) {
        FUZZ_CHECK(picture->width >= 1 && picture->width <= 32767);
        FUZZ_CHECK(picture->height >= 1 && picture->height <= 32767);
    }
    return 0;
}
