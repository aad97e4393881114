/*
 * Gives a picture at a scale, making the smooth copy only when the picture or the scale differs
 * from the last copy's.
 */
#include "ScaledImage.h"

#include <algorithm>
#include <cmath>

namespace tb {

const QImage& ScaledImage::of(const QImage& image, double scale) {
    if (scale == 1 || image.isNull()) {
        return image;
    }
    if (image.cacheKey() != source_ || scale != scale_) {
        // At least one pixel each way: a width of 3 at 0.1 rounds to 0, which would give a null
        // image.
        const QSize size(std::max(1, static_cast<int>(std::lround(image.width() * scale))),
                         std::max(1, static_cast<int>(std::lround(image.height() * scale))));
        scaled_ = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        source_ = image.cacheKey();
        scale_ = scale;
    }
    return scaled_;
}

} // namespace tb
