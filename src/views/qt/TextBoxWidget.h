#pragma once

#include "ControlWidget.h"
#include "forms/TextBox.h"

#include <QLineEdit>

namespace tb {

// The text box: one line the user can edit; each edit goes back to the engine's object.
class TextBoxWidget : public QLineEdit, public ControlWidget {
public:
    TextBoxWidget(QtFormView& view, TextBox& box, QWidget* parent);

    QWidget* widget() override { return this; }
    void sync(Property p) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void syncColours();

    TextBox& box_;
};

} // namespace tb
