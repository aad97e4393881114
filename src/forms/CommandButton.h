/*
 * Adds a caption to the common control; the base constructor registers the button, so creating it
 * places it on the form.
 */
#pragma once

#include "Control.h"

namespace tb {

class CommandButton : public Control {
public:
    CommandButton(Form& form, std::string name, int index = -1)
        : Control(form, ControlKind::CommandButton, std::move(name), index) {}

    const std::string& caption() const { return caption_; }
    void setCaption(const std::string& v);

private:
    std::string caption_;
};

} // namespace tb
