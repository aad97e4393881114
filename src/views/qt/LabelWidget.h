#pragma once

#include "ControlWidget.h"
#include "forms/Label.h"

#include <QWidget>

namespace tb {

// A label: its caption with access keys and line breaks, wrapped at words and centred in height
// when it fits; transparent labels draw nothing behind the text but still take the mouse.
class LabelWidget : public QWidget, public ControlWidget {
public:
    LabelWidget(QtFormView& view, Label& label, QWidget* parent);

    QWidget* widget() override { return this; }
    void sync(Property p) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Label& label_;
};

} // namespace tb
