#include "Win32Colours.h"

namespace tb::win32 {

COLORREF colorRef(Colour colour) {
    if (!colour.isSystem()) {
        return RGB(colour.red(), colour.green(), colour.blue());
    }
    // Numbers past the last system colour are no colour Windows knows: window text then.
    const int index = colour.systemIndex();
    return ::GetSysColor(index <= COLOR_MENUBAR ? index : COLOR_WINDOWTEXT);
}

Brushes::~Brushes() {
    clear();
}

HBRUSH Brushes::of(COLORREF colour) {
    auto [it, made] = brushes_.try_emplace(colour, nullptr);
    if (made) {
        it->second = ::CreateSolidBrush(colour);
    }
    return it->second;
}

void Brushes::clear() {
    for (const auto& [colour, brush] : brushes_) {
        ::DeleteObject(brush);
    }
    brushes_.clear();
}

} // namespace tb::win32
