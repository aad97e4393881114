#pragma once

#include <QImage>

namespace tb {

// A picture as the window draws it at its scale: itself at 1, smoothly made smaller below,
// kept for the next paint.
class ScaledImage {
public:
    const QImage& of(const QImage& image, double scale);

private:
    qint64 source_ = 0;
    double scale_ = 0;
    QImage scaled_;
};

} // namespace tb
