#include "RichTextWidget.h"

#include "QtFormView.h"
#include "RichTextToQt.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace tb {

RichTextWidget::RichTextWidget(QtFormView& view, RichTextBox& box, QWidget* parent)
    : QTextEdit(parent), ControlWidget(view, box), box_(box) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setAcceptRichText(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setContextMenuPolicy(Qt::NoContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void RichTextWidget::sync(Property p) {
    switch (p) {
    case Property::Content:
        showContent();
        break;
    case Property::WrapWidth: {
        const double twips = box_.wrapWidth();
        if (twips > 0) {
            setLineWrapMode(QTextEdit::FixedPixelWidth);
            setLineWrapColumnOrWidth(QtFormView::toPixels(0, 0, twips, 0).width());
        } else {
            setLineWrapMode(QTextEdit::WidgetWidth);
        }
        break;
    }
    default:
        break;
    }
}

void RichTextWidget::showContent() {
    const std::string& bytes = box_.content();
    switch (box_.contentKind()) {
    case ContentKind::Empty:
        clear();
        break;
    case ContentKind::PlainText:
        showPlainText(*this, bytes);
        break;
    case ContentKind::RichText:
        showRichText(*this, bytes);
        break;
    }
    moveCursor(QTextCursor::Start);
}

void RichTextWidget::mousePressEvent(QMouseEvent* event) {
    QTextEdit::mousePressEvent(event);
    view().mousePressed(box_, viewport(), event);
    event->accept();
}

void RichTextWidget::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    view().mouseReleased(box_, viewport(), event);
    event->accept();
}

void RichTextWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    QTextEdit::mouseDoubleClickEvent(event);
    view().mouseDoubleClicked(box_, viewport(), event);
    event->accept();
}

void RichTextWidget::keyPressEvent(QKeyEvent* event) {
    view().keyPressed(box_, event);
    if (isVisible()) {
        QTextEdit::keyPressEvent(event);
    }
    event->accept();
}

void RichTextWidget::focusInEvent(QFocusEvent* event) {
    QTextEdit::focusInEvent(event);
    view().focusEntered(box_);
}

} // namespace tb
