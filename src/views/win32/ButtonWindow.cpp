/*
 * Makes one press count as one click, whichever way it arrives. While the window handles a mouse
 * message, inMouse_ is set, and command ignores the click notice that comes in that time, since
 * the view makes the click from the press and release.
 */
#include "ButtonWindow.h"

#include "Win32FormView.h"
#include "forms/CommandButton.h"
#include "system/WindowsText.h"

namespace tb {

ButtonWindow::ButtonWindow(Win32FormView& view, CommandButton& button, int id)
    : ControlWindow(view, button), button_(button) {
    create(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0, id);
}

void ButtonWindow::sync(Property p) {
    if (p == Property::Caption) {
        ::SetWindowTextW(hwnd(), toWide(button_.caption()).c_str());
    }
}

void ButtonWindow::command(WORD code) {
    if (code == BN_CLICKED && !inMouse_) {
        view().runEvent([this] { button_.click(); });
    }
}

LRESULT ButtonWindow::message(UINT message, WPARAM wParam, LPARAM lParam) {
    // Space clicks the button as a navigation key (when it is typed), not as the button's own.
    if ((message == WM_KEYDOWN || message == WM_KEYUP) && wParam == VK_SPACE) {
        return 0;
    }
    // These messages are numbered in a row: down, up and double click of the left, right and
    // middle buttons. WM_MOUSEMOVE lies just below the range.
    const bool mouse = message >= WM_LBUTTONDOWN && message <= WM_MBUTTONDBLCLK;
    if (!mouse) {
        return ControlWindow::message(message, wParam, lParam);
    }
    inMouse_ = true;
    const LRESULT r = ControlWindow::message(message, wParam, lParam);
    inMouse_ = false;
    return r;
}

void ButtonWindow::doubleClicked(int button, WPARAM keys, POINT at) {
    view().mousePressed(button_, button, keys, at);
}

} // namespace tb
