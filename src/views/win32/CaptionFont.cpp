/*
 * Finds the interface font by trial and keeps it as four GDI fonts. Fonts::make turns the label
 * height into pixels, captionFont measures sizes from the largest down on a memory device context,
 * and make builds the faces from the answer. Font handles taken before a make are dead after it
 * and must be fetched again.
 */
#include "CaptionFont.h"

#include "Dpi.h"

namespace tb::win32 {
namespace {

int lineSpacing(HDC dc, const LOGFONTW& font) {
    const HFONT f = ::CreateFontIndirectW(&font);
    // A font must be selected to be measured, and selected out again before it can be deleted.
    const HGDIOBJ old = ::SelectObject(dc, f);
    TEXTMETRICW m{};
    ::GetTextMetricsW(dc, &m);
    ::SelectObject(dc, old);
    ::DeleteObject(f);
    return m.tmHeight + m.tmExternalLeading;
}

// The height of a caption label, which two lines must fit.
constexpr int CaptionHeightTwips = 385;

} // namespace

LOGFONTW captionFont(UINT dpi, int lineBoxPixels, int maxPixelSize) {
    LOGFONTW font = nonClientMetrics(dpi).lfMessageFont;
    const HDC dc = ::CreateCompatibleDC(nullptr);
    for (int size = maxPixelSize; size > 6; --size) {
        // A negative height asks for the em size, as a pixel size does in Qt.
        font.lfHeight = -::MulDiv(size, static_cast<int>(dpi), BaseDpi);
        font.lfWeight = FW_NORMAL;
        if (2 * lineSpacing(dc, font) > lineBoxPixels) {
            continue;
        }
        LOGFONTW bold = font;
        bold.lfWeight = FW_BOLD;
        if (2 * lineSpacing(dc, bold) <= lineBoxPixels) {
            ::DeleteDC(dc);
            return font;
        }
    }
    ::DeleteDC(dc);
    font.lfHeight = -::MulDiv(7, static_cast<int>(dpi), BaseDpi);
    font.lfWeight = FW_NORMAL;
    return font;
}

Fonts::~Fonts() {
    release();
}

void Fonts::release() {
    for (HFONT& f : faces_) {
        if (f != nullptr) {
            ::DeleteObject(f);
            f = nullptr;
        }
    }
}

void Fonts::make(UINT dpi) {
    release();
    // At 96 dots per inch 385 twips come to 25 whole pixels, so a line may be at most 12 high.
    base_ = captionFont(dpi, static_cast<int>(CaptionHeightTwips * dpi / 1440));
    // Bit 0 of the index is bold and bit 1 italic, the order face() reads them in: 3 is both.
    for (int i = 0; i < 4; ++i) {
        LOGFONTW f = base_;
        f.lfWeight = (i & 1) != 0 ? FW_BOLD : FW_NORMAL;
        f.lfItalic = (i & 2) != 0 ? TRUE : FALSE;
        faces_[static_cast<std::size_t>(i)] = ::CreateFontIndirectW(&f);
    }
}

} // namespace tb::win32
