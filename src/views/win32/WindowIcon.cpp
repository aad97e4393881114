/*
 * Loads the program's icon at the big and the small size for a dpi and gives both to a window.
 */
#include "WindowIcon.h"

#include "Dpi.h"
#include "Resources.h"

namespace tb::win32 {
namespace {

void setIcon(HWND window, WPARAM which, int size) {
    const auto icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr),
                                                      MAKEINTRESOURCEW(TUNEBANK_ICON), IMAGE_ICON,
                                                      size, size, LR_DEFAULTCOLOR));
    // A failed load leaves the window's present icon in place.
    if (icon == nullptr) {
        return;
    }
    const auto old = reinterpret_cast<HICON>(
        ::SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon)));
    // An icon loaded without LR_SHARED is the caller's to destroy; null comes back when none was
    // set before.
    if (old != nullptr) {
        ::DestroyIcon(old);
    }
}

} // namespace

void setWindowIcon(HWND window, UINT dpi) {
    setIcon(window, ICON_BIG, systemMetric(SM_CXICON, dpi));
    setIcon(window, ICON_SMALL, systemMetric(SM_CXSMICON, dpi));
}

} // namespace tb::win32
