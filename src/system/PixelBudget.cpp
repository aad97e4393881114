/*
 * Prices a picture by its decoded bytes and takes that price off what is left, stopping at zero.
 */
#include "PixelBudget.h"

#include <algorithm>

namespace tb {

std::size_t PixelBudget::bytesOf(PixelSize size) {
    if (size.width <= 0 || size.height <= 0) {
        return 0;
    }
    return static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height) *
           PictureLimits::BytesPerPixel;
}

void PixelBudget::take(PixelSize size) {
    // left_ is unsigned, so taking more than is left would wrap to a huge budget.
    left_ -= std::min(left_, bytesOf(size));
}

} // namespace tb
