/*
 * Drives the one tooltip control that belongs to a form. Each child window with a text has a tool
 * keyed by its handle; one more tool covers the form's own area, keyed by the id last given to
 * hover(). setArea() stores the rectangle that addAreaTool() reads, so the area may be set before
 * or after a tool exists. An areaId_ of 0 means there is no area tool.
 */
#include "Tooltips.h"

#include "system/WindowsText.h"

#include <commctrl.h>

namespace tb::win32 {

Tooltips::Tooltips(HWND form) : form_(form) {
    tip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, form, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
    // A long tip wraps instead of running across the screen.
    ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, 480);
}

Tooltips::~Tooltips() {
    ::DestroyWindow(tip_);
}

void Tooltips::setWindowTip(HWND child, const std::string& text) {
    std::wstring wide = toWide(text);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // TTF_IDISHWND makes uId the child's handle, and TTF_SUBCLASS lets the tooltip control follow
    // the mouse messages by itself, with no relaying by the form.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = form_;
    tool.uId = reinterpret_cast<UINT_PTR>(child);
    tool.lpszText = wide.data();
    const bool known = ::SendMessageW(tip_, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&tool));
    tool.lpszText = wide.data();
    if (wide.empty()) {
        if (known) {
            ::SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    } else if (known) {
        ::SendMessageW(tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else {
        ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void Tooltips::addAreaTool() {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = form_;
    tool.uId = areaId_;
    tool.rect = area_;
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void Tooltips::hover(UINT_PTR id) {
    // The same id again leaves the tool alone; making it anew would restart the tip's delay.
    if (id == areaId_) {
        return;
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = form_;
    tool.uId = areaId_;
    if (areaId_ != 0) {
        ::SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    // Set before the call below, since addAreaTool() takes the id from this field.
    areaId_ = id;
    if (areaId_ != 0) {
        addAreaTool();
    }
}

void Tooltips::setArea(const RECT& client) {
    area_ = client;
    if (areaId_ != 0) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = form_;
        tool.uId = areaId_;
        tool.rect = area_;
        ::SendMessageW(tip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

} // namespace tb::win32
