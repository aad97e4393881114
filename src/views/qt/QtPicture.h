#pragma once

#include "forms/Picture.h"

#include <QImage>

namespace tb {

// A picture with its pixels, as the Qt view draws it.
class QtPicture : public Picture {
public:
    QtPicture(std::string file, QImage image)
        : Picture(std::move(file), image.width(), image.height()), image_(std::move(image)) {}

    const QImage& image() const { return image_; }

private:
    QImage image_;
};

} // namespace tb
