#pragma once

#include "forms/Colour.h"

#include <unordered_map>
#include <windows.h>

namespace tb::win32 {

// A colour of the logic as GDI takes it: system colour nn is Windows' own colour nn.
COLORREF colorRef(Colour colour);

// Solid brushes, one per colour, kept while the view lives.
class Brushes {
public:
    Brushes() = default;
    ~Brushes();
    Brushes(const Brushes&) = delete;
    Brushes& operator=(const Brushes&) = delete;

    HBRUSH of(COLORREF colour);
    // After the user changed the system colours.
    void clear();

private:
    std::unordered_map<COLORREF, HBRUSH> brushes_;
};

} // namespace tb::win32
