#pragma once

#include <string>
#include <windows.h>

namespace tb {
class Label;
} // namespace tb

namespace tb::win32 {

// How a label lays out its caption in a rectangle of its size, as the Qt view's labels do:
// inside its border, aligned as the label says, wrapped at words, access keys shown, centred
// in height while it fits and from the top when it does not. The view draws by it and the disc
// checker asks it what shows.
struct CaptionLayout {
    RECT box{};         // inside the border
    RECT text{};        // where the text goes
    std::wstring shown; // as drawn: at most what the box can ever show, line breaks as CR LF
    UINT format = 0;    // for DrawTextW
    bool whole = false; // every line of the caption fits in the box
};

// The border a label draws, in pixels on each side.
inline constexpr int CaptionBorderPixels = 1;

class Fonts;

// For dc with the label's font selected.
CaptionLayout layOutCaption(const Label& label, const RECT& area, HDC dc);

// Whether the view shows all of a caption (true for an empty one) in its label at its size, in
// the caption font for a monitor of dpi; asked without a window, as the disc checker does.
bool captionFits(const Label& label, const Fonts& fonts, UINT dpi);

} // namespace tb::win32
