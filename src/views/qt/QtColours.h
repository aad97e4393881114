#pragma once

#include "forms/Colour.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tb {

// A colour of the forms engine as Qt paints it; system colours come from the palette.
QColor toQColor(Colour colour, const QPalette& palette);

// The window's palette: Qt's own light one, whatever the desktop's theme, with every colour
// fixed, so that neither a dark theme nor a theme's colours for a kind of widget show through,
// also when the theme changes while the window is open.
QPalette windowPalette();

// A list or text box's ground and text in the engine's colours; the rest of its palette stays.
void setBoxColours(QWidget& box, Colour back, Colour fore);

} // namespace tb
