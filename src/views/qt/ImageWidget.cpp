#include "ImageWidget.h"

#include "QtFormView.h"
#include "QtPicture.h"

#include <QMouseEvent>
#include <QPainter>

namespace tb {

ImageWidget::ImageWidget(QtFormView& view, Image& image, QWidget* parent)
    : QWidget(parent), ControlWidget(view, image), image_(image) {
    setFocusPolicy(Qt::NoFocus);
}

void ImageWidget::sync(Property) {
    update();
}

void ImageWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (const auto* picture = dynamic_cast<const QtPicture*>(image_.picture().get())) {
        p.drawImage(QPoint(0, 0), picture->image());
    }
    if (image_.borderStyle() != 0) {
        p.setPen(QPen(palette().color(QPalette::Shadow), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ImageWidget::mousePressEvent(QMouseEvent* event) {
    view().mousePressed(image_, this, event);
    event->accept();
}

void ImageWidget::mouseReleaseEvent(QMouseEvent* event) {
    view().mouseReleased(image_, this, event);
    event->accept();
}

void ImageWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    view().mouseDoubleClicked(image_, this, event);
    event->accept();
}

} // namespace tb
