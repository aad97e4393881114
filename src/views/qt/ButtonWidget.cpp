#include "ButtonWidget.h"

#include "CaptionText.h"
#include "QtFormView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tb {

ButtonWidget::ButtonWidget(QtFormView& view, CommandButton& button, QWidget* parent)
    : QPushButton(parent), ControlWidget(view, button), button_(button) {
    setFocusPolicy(Qt::StrongFocus);
    setAutoDefault(false);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (!mouseRelease_) {
            this->view().runEvent([this] { button_.click(); });
        }
    });
}

void ButtonWidget::sync(Property p) {
    if (p == Property::Caption) {
        setText(captionForDrawing(button_.caption()));
    }
}

void ButtonWidget::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    view().mousePressed(button_, this, event);
    event->accept();
}

void ButtonWidget::mouseReleaseEvent(QMouseEvent* event) {
    mouseRelease_ = true;
    QPushButton::mouseReleaseEvent(event);
    mouseRelease_ = false;
    view().mouseReleased(button_, this, event);
    event->accept();
}

void ButtonWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Pressed twice, a button is clicked twice; QPushButton takes the second press as a press.
    mouseRelease_ = true;
    QPushButton::mouseDoubleClickEvent(event);
    mouseRelease_ = false;
    view().mousePressed(button_, this, event);
    event->accept();
}

void ButtonWidget::keyPressEvent(QKeyEvent* event) {
    view().keyPressed(button_, event);
    if (isVisible()) {
        QPushButton::keyPressEvent(event);
    }
}

void ButtonWidget::focusInEvent(QFocusEvent* event) {
    QPushButton::focusInEvent(event);
    view().focusEntered(button_);
}

} // namespace tb
