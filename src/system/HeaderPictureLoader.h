#pragma once

#include "FileSystem.h"
#include "system/PictureLoader.h"

#include <optional>
#include <string_view>

namespace tb {

struct PixelSize {
    int width = 0;
    int height = 0;
};

// The pixel size a BMP, PNG, GIF or JPEG header states, when it states a sane one.
std::optional<PixelSize> pictureSizeFromHeader(std::string_view bytes);

// The headless engine's pictures: sized from their headers, with no pixels decoded.
class HeaderPictureLoader : public PictureLoader {
public:
    explicit HeaderPictureLoader(const FileSystem& fs) : fs_(fs) {}
    PicturePtr load(const std::string& path) override;

private:
    const FileSystem& fs_;
};

} // namespace tb
