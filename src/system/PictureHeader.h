#pragma once

#include "PictureLimits.h"

#include <optional>
#include <string_view>

namespace tb {

// The pixel size a BMP, PNG, GIF or JPEG header states, when it is within the picture limits.
std::optional<PixelSize> pictureSizeFromHeader(std::string_view bytes);

// The start-of-scan markers of a JPEG's first image, found by walking its segments and the
// entropy-coded data between them, in one pass; 0 for what is not a JPEG.
int jpegScanCount(std::string_view bytes);

} // namespace tb
