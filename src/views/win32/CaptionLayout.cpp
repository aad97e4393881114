#include "CaptionLayout.h"

#include "CaptionFont.h"
#include "Dpi.h"
#include "forms/Label.h"
#include "system/WindowsText.h"
#include "text/Text.h"

#include <algorithm>

namespace tb::win32 {
namespace {

// Every line break (CR LF, or a lone CR or LF) as the CR LF that DrawTextW breaks at.
std::wstring withLineBreaks(const std::wstring& s) {
    std::wstring out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == L'\r' || s[i] == L'\n') {
            out += L"\r\n";
            if (s[i] == L'\r' && i + 1 < s.size() && s[i + 1] == L'\n') {
                ++i;
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

} // namespace

CaptionLayout layOutCaption(const Label& label, const RECT& area, HDC dc) {
    CaptionLayout layout;
    layout.box = area;
    if (label.borderStyle() != 0) {
        // A thin line leaves a two-line caption the room the label was sized for.
        ::InflateRect(&layout.box, -CaptionBorderPixels, -CaptionBorderPixels);
    }
    const LONG width = std::max(0L, layout.box.right - layout.box.left);
    const LONG height = std::max(0L, layout.box.bottom - layout.box.top);
    // No glyph is much narrower than two pixels nor a line lower than four: more characters
    // than that can never show, and laying them all out would hold up the window.
    const long long visible = std::max<long long>(4096, (width / 2 + 1) * (height / 4 + 1));
    const std::string shown = text::left(label.caption(), visible);
    layout.shown = withLineBreaks(toWide(shown));
    UINT horizontal = DT_LEFT;
    if (label.alignment() == Alignment::Centre) {
        horizontal = DT_CENTER;
    } else if (label.alignment() == Alignment::Right) {
        horizontal = DT_RIGHT;
    }
    layout.format = horizontal | DT_WORDBREAK;
    RECT needed = layout.box;
    ::DrawTextW(dc, layout.shown.c_str(), static_cast<int>(layout.shown.size()), &needed,
                layout.format | DT_CALCRECT);
    const LONG neededHeight = needed.bottom - needed.top;
    const bool fitsInHeight = neededHeight <= height;
    layout.text = layout.box;
    if (fitsInHeight) {
        layout.text.top += (height - neededHeight) / 2;
    }
    layout.whole = fitsInHeight && needed.right - needed.left <= width &&
                   shown.size() == label.caption().size();
    return layout;
}

bool captionFits(const Label& label, const Fonts& fonts, UINT dpi) {
    if (label.caption().empty()) {
        return true;
    }
    const RECT at = pixelRect(0, 0, label.width(), label.height(), dpi);
    const HDC dc = ::CreateCompatibleDC(nullptr);
    const HGDIOBJ old = ::SelectObject(dc, fonts.face(label.fontBold(), label.fontItalic()));
    const bool whole = layOutCaption(label, at, dc).whole;
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    return whole;
}

} // namespace tb::win32
