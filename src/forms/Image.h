#pragma once

#include "Control.h"
#include "Picture.h"

namespace tb {

// A picture control. It takes the size of the picture set into it; without one it keeps its size.
class Image : public Control {
public:
    Image(Form& form, std::string name, int index = -1)
        : Control(form, ControlKind::Image, std::move(name), index) {}

    const PicturePtr& picture() const { return picture_; }
    void setPicture(PicturePtr p);
    int borderStyle() const { return borderStyle_; }
    void setBorderStyle(int v);

private:
    PicturePtr picture_;
    int borderStyle_ = 0;
};

} // namespace tb
