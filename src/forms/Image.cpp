/*
 * Stores an image's picture and border style, fitting the control to each new picture.
 */
#include "Image.h"

#include "Units.h"

namespace tb {

void Image::setPicture(PicturePtr p) {
    picture_ = std::move(p);
    if (picture_ != nullptr) {
        // The picture is stored already, so observers told of the size can read it.
        setWidth(picture_->widthPixels() * TwipsPerPixel);
        setHeight(picture_->heightPixels() * TwipsPerPixel);
    }
    changed(Property::Picture);
}

void Image::setBorderStyle(int v) {
    borderStyle_ = v;
    changed(Property::BorderStyle);
}

} // namespace tb
