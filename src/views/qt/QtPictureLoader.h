#pragma once

#include "system/FileSystem.h"
#include "system/PictureLoader.h"

#include <cstddef>

namespace tb {

// Pictures decoded by Qt: BMP and every other format Qt reads, told apart by content. A file
// that is missing, unreadable or states a size beyond the limits gives no picture.
class QtPictureLoader : public PictureLoader {
public:
    static constexpr std::size_t FileLimit = 64u << 20;
    static constexpr int MaxSide = 16384;
    static constexpr long long MaxPixels = 32ll << 20;

    explicit QtPictureLoader(const FileSystem& fs) : fs_(fs) {}
    PicturePtr load(const std::string& path) override;

private:
    const FileSystem& fs_;
};

} // namespace tb
