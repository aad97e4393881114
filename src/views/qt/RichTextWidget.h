#pragma once

#include "ControlWidget.h"
#include "forms/RichTextBox.h"

#include <QTextEdit>

namespace tb {

// The rich-text box: read-only, wrapping at its wrap width, showing the file last loaded into
// it: rich text formatted, plain text as it is.
class RichTextWidget : public QTextEdit, public ControlWidget {
public:
    RichTextWidget(QtFormView& view, RichTextBox& box, QWidget* parent);

    QWidget* widget() override { return this; }
    void sync(Property p) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void showContent();

    RichTextBox& box_;
};

} // namespace tb
