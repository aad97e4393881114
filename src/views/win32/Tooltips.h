#pragma once

#include <string>
#include <windows.h>

namespace tb::win32 {

// The form's tooltips: one tool per child window, with its text, and one for the form's own
// area, whose text the form gives when asked (TTN_GETDISPINFOW): the tip of the label or
// picture under the pointer. When the pointer moves onto another of those, the area's tool is
// made anew, so its tip waits and shows as a tool's own would.
class Tooltips {
public:
    explicit Tooltips(HWND form);
    ~Tooltips();
    Tooltips(const Tooltips&) = delete;
    Tooltips& operator=(const Tooltips&) = delete;

    HWND hwnd() const { return tip_; }
    // Empty text: no tip.
    void setWindowTip(HWND child, const std::string& text);
    // What lies under the pointer in the form's area, 0 for nothing with a tip.
    void hover(UINT_PTR id);
    void setArea(const RECT& client);

private:
    void addAreaTool();

    HWND tip_ = nullptr;
    HWND form_ = nullptr;
    UINT_PTR areaId_ = 0;
    RECT area_{};
};

} // namespace tb::win32
