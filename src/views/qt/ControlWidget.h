#pragma once

#include "forms/Control.h"
#include "forms/Property.h"

class QWidget;

namespace tb {

class QtFormView;

// What the view needs of the widget that draws one control: the widget itself, and the
// properties only this kind of control has.
class ControlWidget {
public:
    ControlWidget(QtFormView& view, Control& control) : view_(view), control_(control) {}
    virtual ~ControlWidget() = default;
    ControlWidget(const ControlWidget&) = delete;
    ControlWidget& operator=(const ControlWidget&) = delete;

    virtual QWidget* widget() = 0;
    // Brings the widget in step with one property of its control. Geometry, visibility,
    // tooltip and focus are the view's.
    virtual void sync(Property p) = 0;

    Control& control() const { return control_; }
    QtFormView& view() const { return view_; }

private:
    QtFormView& view_;
    Control& control_;
};

} // namespace tb
