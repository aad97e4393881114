/*
 * Holds one string and two colours, which start as the system's window colours. The getters only
 * read; a change must go through a setter, whose changed() call names the property.
 */
#pragma once

#include "Colour.h"
#include "Control.h"

namespace tb {

class TextBox : public Control {
public:
    TextBox(Form& form, std::string name, int index = -1)
        : Control(form, ControlKind::TextBox, std::move(name), index) {}

    const std::string& text() const { return text_; }
    void setText(const std::string& v);
    Colour foreColor() const { return fore_; }
    void setForeColor(Colour c);
    Colour backColor() const { return back_; }
    void setBackColor(Colour c);

private:
    std::string text_;
    Colour fore_ = colours::WindowText;
    Colour back_ = colours::WindowBackground;
};

} // namespace tb
