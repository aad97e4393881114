#pragma once

#include "ControlWidget.h"
#include "forms/CommandButton.h"

#include <QPushButton>

namespace tb {

// The command button. A mouse click is the view's (any button, as the engine has it); the
// space bar on the focused button clicks it too.
class ButtonWidget : public QPushButton, public ControlWidget {
public:
    ButtonWidget(QtFormView& view, CommandButton& button, QWidget* parent);

    QWidget* widget() override { return this; }
    void sync(Property p) override;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    CommandButton& button_;
    bool mouseRelease_ = false;
};

} // namespace tb
