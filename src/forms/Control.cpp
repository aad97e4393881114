/*
 * Keeps the state shared by all controls and passes each reported change to the owning form, which
 * tells its observer. Input travels the other way: click, mouseDown and the like call whichever
 * handler the window has wired, and do nothing without one.
 */
#include "Control.h"

#include "Form.h"

namespace tb {

Control::Control(Form& form, ControlKind kind, std::string name, int index)
    : form_(form), kind_(kind), name_(std::move(name)), index_(index) {
    // The form keeps this address, so the control must stay where it was built.
    form_.registerControl(*this);
}

std::string Control::displayName() const {
    if (index_ < 0) {
        return name_;
    }
    return name_ + "(" + std::to_string(index_) + ")";
}

void Control::changed(Property p) {
    form_.notify(*this, p);
}

void Control::setLeft(double v) {
    left_ = v;
    changed(Property::Geometry);
}

void Control::setTop(double v) {
    top_ = v;
    changed(Property::Geometry);
}

void Control::setWidth(double v) {
    width_ = v;
    changed(Property::Geometry);
}

void Control::setHeight(double v) {
    height_ = v;
    changed(Property::Geometry);
}

// Stores all four values before the single notification, so an observer never sees a half-moved
// control.
void Control::setGeometry(double left, double top, double width, double height) {
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed(Property::Geometry);
}

void Control::setVisible(bool v) {
    // Setting the same state again neither notifies nor moves the focus.
    if (visible_ == v) {
        return;
    }
    visible_ = v;
    changed(Property::Visible);
    if (!v) {
        // visible_ is already false here, so the form's search for a new focus passes over this
        // control.
        form_.controlHidden(*this);
    }
}

void Control::setToolTipText(const std::string& text) {
    toolTip_ = text;
    changed(Property::ToolTip);
}

bool Control::hasFocus() const {
    return form_.focusedControl() == this;
}

void Control::setFocus() {
    if (windowed() && visible_) {
        form_.focusControl(this);
    }
}

void Control::click() {
    if (onClick) {
        onClick();
    }
}

void Control::dblClick() {
    if (onDblClick) {
        onDblClick();
    }
}

void Control::mouseDown(int button, int shift, double x, double y) {
    // The focus moves first, so the handler already finds it on this control.
    setFocus();
    if (onMouseDown) {
        onMouseDown(button, shift, x, y);
    }
}

int Control::keyPress(int keyAscii) {
    // Keys reach only the controls that can hold the focus.
    if (windowed() && onKeyPress) {
        onKeyPress(keyAscii);
    }
    return keyAscii;
}

} // namespace tb
