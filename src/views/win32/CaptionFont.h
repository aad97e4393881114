#pragma once

#include <array>
#include <windows.h>

namespace tb::win32 {

// The interface font (the system's message font) at the largest size, at most maxPixelSize at
// 96 dots per inch and as much more as the monitor has, at which two lines, bold or not, fit
// in lineBoxPixels: the height of a caption label. The Qt view chooses its font the same way.
LOGFONTW captionFont(UINT dpi, int lineBoxPixels, int maxPixelSize = 11);

// The caption font in its four faces for one monitor's dots per inch.
class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    // Makes them anew for a monitor of dpi.
    void make(UINT dpi);
    HFONT regular() const { return faces_[0]; }
    HFONT face(bool bold, bool italic) const {
        return faces_[(bold ? 1u : 0u) + (italic ? 2u : 0u)];
    }
    const LOGFONTW& logFont() const { return base_; }

private:
    void release();

    LOGFONTW base_{};
    std::array<HFONT, 4> faces_{};
};

} // namespace tb::win32
