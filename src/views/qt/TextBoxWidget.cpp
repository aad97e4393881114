#include "TextBoxWidget.h"

#include "QtColours.h"
#include "QtFormView.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tb {

TextBoxWidget::TextBoxWidget(QtFormView& view, TextBox& box, QWidget* parent)
    : QLineEdit(parent), ControlWidget(view, box), box_(box) {
    setFocusPolicy(Qt::StrongFocus);
    setTextMargins(0, 0, 0, 0);
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { this->view().textEdited(box_, text.toStdString()); });
    syncColours();
}

void TextBoxWidget::sync(Property p) {
    switch (p) {
    case Property::Text: {
        const QString text = QString::fromStdString(box_.text());
        if (text != this->text()) {
            setText(text);
        }
        break;
    }
    case Property::ForeColor:
    case Property::BackColor:
        syncColours();
        break;
    default:
        break;
    }
}

void TextBoxWidget::syncColours() {
    setBoxColours(*this, box_.backColor(), box_.foreColor());
}

void TextBoxWidget::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    view().mousePressed(box_, this, event);
    event->accept();
}

void TextBoxWidget::mouseReleaseEvent(QMouseEvent* event) {
    QLineEdit::mouseReleaseEvent(event);
    view().mouseReleased(box_, this, event);
    event->accept();
}

void TextBoxWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    view().mouseDoubleClicked(box_, this, event);
    event->accept();
}

void TextBoxWidget::keyPressEvent(QKeyEvent* event) {
    view().keyPressed(box_, event);
    if (isVisible()) {
        QLineEdit::keyPressEvent(event);
    }
}

void TextBoxWidget::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    view().focusEntered(box_);
}

} // namespace tb
