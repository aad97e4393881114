#pragma once

#include "forms/Colour.h"
#include "forms/Control.h"
#include "forms/Property.h"

#include <optional>
#include <windows.h>

namespace tb {

class Win32FormView;

// The child window of one windowed control. It hands the window's mouse, key and focus
// messages to the view after the window's own handling of them (the list selects, the text box
// places its caret), and answers what the form window is asked about its child.
class ControlWindow {
public:
    ControlWindow(Win32FormView& view, Control& control);
    virtual ~ControlWindow();
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    HWND hwnd() const { return hwnd_; }
    Control& control() const { return control_; }
    Win32FormView& view() const { return view_; }

    // Brings the window in step with one property of its control; geometry, visibility, tips
    // and focus are the view's.
    virtual void sync(Property p) = 0;
    // The monitor's dots per inch changed: fonts and sizes are made anew.
    virtual void dpiChanged();

    // Notifications the form window receives for this child.
    virtual void command(WORD /*code*/) {}
    virtual void drawItem(const DRAWITEMSTRUCT& /*item*/) {}
    virtual UINT itemHeight() const { return 0; }
    // The brush for WM_CTLCOLOR*, with the device context's colours set; null for the default.
    virtual HBRUSH colours(HDC /*dc*/) { return nullptr; }

protected:
    // Makes the window, a child of the form, with the control id and subclassed.
    void create(const wchar_t* windowClass, DWORD style, DWORD exStyle, int id);
    // The window's own handling of a message.
    LRESULT original(UINT message, WPARAM wParam, LPARAM lParam);
    // Every message of the window passes here; the default hands the user's to the view.
    virtual LRESULT message(UINT message, WPARAM wParam, LPARAM lParam);
    // The brush of back for WM_CTLCOLOR*, with the device context's colours set to back and fore.
    HBRUSH boxColours(HDC dc, Colour back, Colour fore) const;
    // A double click with this button: the second press, a press again for a push button.
    virtual void doubleClicked(int button, WPARAM keys, POINT at);

private:
    static LRESULT CALLBACK subclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR self);

    Win32FormView& view_;
    Control& control_;
    HWND hwnd_ = nullptr;
};

} // namespace tb
