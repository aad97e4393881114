/*
 * Holds the window's state, the list of its controls and the one that has the focus. Changes to
 * the form and its controls both end at a single optional observer. All focus changes pass through
 * focusControl, and nextFocusable picks the successor when the focused control is hidden or the
 * window itself takes the focus.
 */
#include "Form.h"

#include "Control.h"
#include "KeyboardNavigation.h"

#include <algorithm>

namespace tb {

Form::Form(std::string name) : name_(std::move(name)) {
}

Form::~Form() {
    posted_->close();
}

void Form::changed(Property p) {
    // Without an observer the new value is still stored, so a view attached later must read the
    // current state itself.
    if (observer_ != nullptr) {
        observer_->formChanged(*this, p);
    }
}

void Form::notify(Control& control, Property p) {
    if (observer_ != nullptr) {
        observer_->controlChanged(control, p);
    }
}

void Form::setCaption(const std::string& v) {
    caption_ = v;
    changed(Property::Caption);
}

void Form::setWidth(double v) {
    width_ = v;
    changed(Property::Geometry);
}

void Form::setHeight(double v) {
    height_ = v;
    changed(Property::Geometry);
}

void Form::setSize(double width, double height) {
    width_ = width;
    height_ = height;
    changed(Property::Geometry);
}

void Form::setBackColor(Colour c) {
    back_ = c;
    changed(Property::BackColor);
}

void Form::setForeColor(Colour c) {
    fore_ = c;
    changed(Property::ForeColor);
}

void Form::setPicture(PicturePtr p) {
    picture_ = std::move(p);
    changed(Property::Picture);
}

void Form::show() {
    visible_ = true;
    changed(Property::Visible);
}

void Form::hide() {
    visible_ = false;
    changed(Property::Visible);
}

std::vector<Control*> Form::tabOrder() const {
    std::vector<Control*> order;
    // Hidden controls stay in the order, because nextFocusable needs the place of one that has
    // just been hidden.
    for (Control* c : controls_) {
        if (c->windowed()) {
            order.push_back(c);
        }
    }
    // Controls start with tab index 0; the stable sort keeps equal ones in creation order.
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->tabIndex() < b->tabIndex();
    });
    return order;
}

KeyboardLayout Form::keyboardLayout() {
    return {.tiles = {}, .controls = tabOrder(), .help = nullptr};
}

// Starts behind the given control and goes round once. With A, B and C, the search after B tries
// C, then A, and refuses B itself. A null or unknown control starts at the front, and null comes
// back when nothing visible is left.
Control* Form::nextFocusable(const Control* after) const {
    const std::vector<Control*> order = tabOrder();
    auto start = order.begin();
    if (after != nullptr) {
        auto it = std::find(order.begin(), order.end(), after);
        if (it != order.end()) {
            start = it + 1;
        }
    }
    for (std::size_t n = 0; n < order.size(); ++n) {
        auto it = start + static_cast<std::ptrdiff_t>(n);
        if (it >= order.end()) {
            it -= static_cast<std::ptrdiff_t>(order.size());
        }
        if (*it != after && (*it)->visible()) {
            return *it;
        }
    }
    return nullptr;
}

void Form::setFocus() {
    // A focused control that is still visible keeps the focus when the window is activated again.
    if (focused_ == nullptr || !focused_->visible()) {
        focusControl(nextFocusable(nullptr));
    }
}

void Form::focusControl(Control* control) {
    if (control == focused_) {
        return;
    }
    Control* old = focused_;
    // Set before both notifications, so an observer asking hasFocus() gets the new answer for the
    // old control as well as the new one. Null is allowed and leaves no control focused.
    focused_ = control;
    if (old != nullptr) {
        notify(*old, Property::Focus);
    }
    if (control != nullptr) {
        notify(*control, Property::Focus);
    }
}

void Form::controlHidden(Control& control) {
    if (focused_ == &control) {
        focusControl(nextFocusable(&control));
    }
}

Control* Form::findControl(const std::string& name, int index) const {
    for (Control* c : controls_) {
        // A control outside an array has index -1, so the name alone does not find an array
        // element.
        if (c->name() == name && c->index() == index) {
            return c;
        }
    }
    return nullptr;
}

void Form::load() {
    if (onLoad) {
        onLoad();
    }
}

void Form::mouseDown(int button, int shift, double x, double y) {
    if (onMouseDown) {
        onMouseDown(button, shift, x, y);
    }
}

} // namespace tb
