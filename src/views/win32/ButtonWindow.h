#pragma once

#include "ControlWindow.h"

namespace tb {

class CommandButton;

// A push button. A click with the mouse is the view's (press, then release over it), and one
// with the keyboard the navigation's (Enter or Space typed); the button's own click notice
// counts only when something else pressed it.
class ButtonWindow : public ControlWindow {
public:
    ButtonWindow(Win32FormView& view, CommandButton& button, int id);

    void sync(Property p) override;
    void command(WORD code) override;

protected:
    LRESULT message(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Pressed twice, a button is clicked twice.
    void doubleClicked(int button, WPARAM keys, POINT at) override;

private:
    CommandButton& button_;
    bool inMouse_ = false;
};

} // namespace tb
