/*
 * Paints a picture's bitmap into a rectangle: blended when it has see-through pixels, copied as it
 * is when the sizes match, stretched otherwise.
 */
#include "Win32Picture.h"

namespace tb {

void Win32Picture::draw(HDC dc, const RECT& at) const {
    const HDC source = ::CreateCompatibleDC(dc);
    // The old bitmap goes back before the DC is deleted, since the destructor cannot delete
    // bitmap_ while a DC still holds it.
    const HGDIOBJ old = ::SelectObject(source, bitmap_);
    const int w = at.right - at.left;
    const int h = at.bottom - at.top;
    if (transparent_) {
        const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::AlphaBlend(dc, at.left, at.top, w, h, source, 0, 0, widthPixels(), heightPixels(), blend);
    } else if (w == widthPixels() && h == heightPixels()) {
        ::BitBlt(dc, at.left, at.top, w, h, source, 0, 0, SRCCOPY);
    } else {
        // On a monitor of more than 96 dots per inch the picture grows with the window.
        ::SetStretchBltMode(dc, HALFTONE);
        ::SetBrushOrgEx(dc, 0, 0, nullptr);
        ::StretchBlt(dc, at.left, at.top, w, h, source, 0, 0, widthPixels(), heightPixels(),
                     SRCCOPY);
    }
    ::SelectObject(source, old);
    ::DeleteDC(source);
}

} // namespace tb
