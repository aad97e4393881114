#pragma once

#include "forms/Control.h"
#include "forms/Property.h"

#include <memory>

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

// The widget of each kind of control, a child of parent; each is made where it is drawn.
using WidgetMaker = std::unique_ptr<ControlWidget> (*)(QtFormView& view, Control& control,
                                                       QWidget* parent);
extern const WidgetMaker makeButtonWidget;
extern const WidgetMaker makeImageWidget;
extern const WidgetMaker makeLabelWidget;
extern const WidgetMaker makeListBoxWidget;
extern const WidgetMaker makeRichTextWidget;
extern const WidgetMaker makeTextBoxWidget;

} // namespace tb
