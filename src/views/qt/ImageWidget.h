#pragma once

#include "ControlWidget.h"
#include "forms/Image.h"

#include <QWidget>

namespace tb {

// A picture control: its picture from the top-left corner at its own size, and its border.
// Without a readable picture it stays empty at its size.
class ImageWidget : public QWidget, public ControlWidget {
public:
    ImageWidget(QtFormView& view, Image& image, QWidget* parent);

    QWidget* widget() override { return this; }
    void sync(Property p) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    Image& image_;
};

} // namespace tb
