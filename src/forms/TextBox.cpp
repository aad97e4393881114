/*
 * Stores the text or colour, then reports it through changed(), even when it is the same.
 */
#include "TextBox.h"

namespace tb {

void TextBox::setText(const std::string& v) {
    text_ = v;
    changed(Property::Text);
}

void TextBox::setForeColor(Colour c) {
    fore_ = c;
    changed(Property::ForeColor);
}

void TextBox::setBackColor(Colour c) {
    back_ = c;
    changed(Property::BackColor);
}

} // namespace tb
