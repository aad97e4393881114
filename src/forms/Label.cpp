/*
 * Each setter stores its value before it calls changed(), so whatever that call reaches already
 * reads the new one, and an unchanged value is reported too.
 */
#include "Label.h"

namespace tb {

void Label::setCaption(const std::string& v) {
    caption_ = v;
    changed(Property::Caption);
}

void Label::setForeColor(Colour c) {
    fore_ = c;
    changed(Property::ForeColor);
}

void Label::setBackColor(Colour c) {
    back_ = c;
    changed(Property::BackColor);
}

void Label::setBackStyle(int v) {
    backStyle_ = v;
    changed(Property::BackStyle);
}

void Label::setBorderStyle(int v) {
    borderStyle_ = v;
    changed(Property::BorderStyle);
}

// Bold and italic share Property::Font, so one notice covers both.
void Label::setFontBold(bool v) {
    bold_ = v;
    changed(Property::Font);
}

void Label::setFontItalic(bool v) {
    italic_ = v;
    changed(Property::Font);
}

} // namespace tb
