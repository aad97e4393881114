#pragma once

#include "forms/Picture.h"

#include <windows.h>

namespace tb {

// A picture with its pixels as a 32-bit top-down DIB section, alpha premultiplied, as the Win32
// view draws it.
class Win32Picture : public Picture {
public:
    Win32Picture(std::string file, int width, int height, HBITMAP bitmap, bool transparent)
        : Picture(std::move(file), width, height), bitmap_(bitmap), transparent_(transparent) {}
    ~Win32Picture() override { ::DeleteObject(bitmap_); }
    Win32Picture(const Win32Picture&) = delete;
    Win32Picture& operator=(const Win32Picture&) = delete;

    HBITMAP bitmap() const { return bitmap_; }
    // Whether any pixel lets what lies below show through.
    bool transparent() const { return transparent_; }

    // Draws it into dc at its own size scaled to the rectangle given.
    void draw(HDC dc, const RECT& at) const;

private:
    HBITMAP bitmap_;
    bool transparent_;
};

} // namespace tb
