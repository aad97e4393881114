/*
 * Puts a virtual handler in front of a control window's own procedure. A derived class calls
 * create, which makes the window and subclasses it with this object as the reference data;
 * subclassProc then turns messages into calls of message, which reaches the window's own handling
 * through original. Mouse and focus messages go to the window first and then to the view. Keys go
 * to the view first, because navigation may use them up or the typed code may change.
 */
#include "ControlWindow.h"

#include "Win32Colours.h"
#include "Win32FormView.h"

#include <commctrl.h>
#include <windowsx.h>

namespace tb {
namespace {

// Answers Middle for whatever is not a left or right button message, so it is only for button
// messages.
int buttonOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return buttons::Left;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return buttons::Right;
    default:
        return buttons::Middle;
    }
}

// Whether a key message comes of a key held down.
bool repeated(LPARAM l) {
    // Bit 30 is the key's previous state, set when the key was already down before this message.
    return (l & (1 << 30)) != 0;
}

// The coordinates are signed: while the mouse is captured, a point left of or above the window is
// negative, and -1 read as an unsigned word would be 65535.
POINT pointOf(LPARAM l) {
    return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
}

} // namespace

ControlWindow::ControlWindow(Win32FormView& view, Control& control)
    : view_(view), control_(control) {
}

ControlWindow::~ControlWindow() {
    // Messages sent while the window is destroyed here reach ControlWindow::message, not an
    // override, as the derived part of the object is already gone.
    if (hwnd_ != nullptr) {
        ::DestroyWindow(hwnd_);
    }
}

void ControlWindow::create(const wchar_t* windowClass, DWORD style, DWORD exStyle, int id) {
    // For a child window the menu argument carries the control id. The window starts with no size,
    // as its geometry is the view's to set.
    hwnd_ = ::CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0,
                              0, 0, view_.hwnd(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                              ::GetModuleHandleW(nullptr), nullptr);
    if (hwnd_ != nullptr) {
        ::SetWindowSubclass(hwnd_, subclassProc, 0, reinterpret_cast<DWORD_PTR>(this));
        ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(view_.fonts().regular()), FALSE);
    }
}

HBRUSH ControlWindow::boxColours(HDC dc, Colour back, Colour fore) const {
    const COLORREF backColour = win32::colorRef(back);
    ::SetBkColor(dc, backColour);
    ::SetTextColor(dc, win32::colorRef(fore));
    // The brush fills the box and the background colour lies behind the letters, so both are made
    // from the same colour.
    return view_.brushes().of(backColour);
}

void ControlWindow::dpiChanged() {
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(view_.fonts().regular()), TRUE);
}

LRESULT CALLBACK ControlWindow::subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                             UINT_PTR, DWORD_PTR self) {
    // The last message a window gets: the subclass comes off here, and the object is not called.
    if (message == WM_NCDESTROY) {
        ::RemoveWindowSubclass(hwnd, subclassProc, 0);
        return ::DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return reinterpret_cast<ControlWindow*>(self)->message(message, wParam, lParam);
}

LRESULT ControlWindow::original(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefSubclassProc(hwnd_, message, wParam, lParam);
}

void ControlWindow::doubleClicked(int button, WPARAM keys, POINT at) {
    view_.mouseDoubleClicked(control_, button, keys, at);
}

LRESULT ControlWindow::message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN: {
        const LRESULT r = original(message, wParam, lParam);
        view_.mousePressed(control_, buttonOf(message), wParam, pointOf(lParam));
        return r;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const LRESULT r = original(message, wParam, lParam);
        RECT client{};
        ::GetClientRect(hwnd_, &client);
        // The point is relative to the client area, so this tells the view whether the button was
        // let go over the control; a captured mouse can be released outside it.
        view_.mouseReleased(control_, buttonOf(message), ::PtInRect(&client, pointOf(lParam)));
        return r;
    }
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
        const LRESULT r = original(message, wParam, lParam);
        doubleClicked(buttonOf(message), wParam, pointOf(lParam));
        return r;
    }
    // With Alt held a key arrives as WM_SYSKEYDOWN, so both kinds are tried for navigation.
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A navigation key is the keyboard's; the control's own handling does not see it.
        if (const auto key = Win32FormView::keyDownNavigation(message, wParam);
            key && view_.navigate(&control_, *key, repeated(lParam))) {
            return 0;
        }
        break;
    case WM_CHAR: {
        // Navigation and the control both get the code that comes back, not the one typed.
        const WPARAM code = view_.keyTyped(control_, wParam);
        // The handler may have hidden the window, and a hidden one takes no more keys; a code
        // the handler set to 0 is swallowed.
        if (code == 0 || !::IsWindowVisible(hwnd_)) {
            return 0;
        }
        if (const auto key = Win32FormView::charNavigation(code);
            key && view_.navigate(&control_, *key, repeated(lParam))) {
            return 0;
        }
        return original(message, code, lParam);
    }
    case WM_CLOSE:
        // Shown as a window of its own past the form's edge, it is still part of the form:
        // Alt+F4 there closes the menu, never the control alone.
        ::PostMessageW(view_.hwnd(), WM_CLOSE, 0, 0);
        return 0;
    case WM_SETFOCUS: {
        const LRESULT r = original(message, wParam, lParam);
        view_.focusEntered(control_);
        return r;
    }
    default:
        break;
    }
    return original(message, wParam, lParam);
}

} // namespace tb
