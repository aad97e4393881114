#pragma once

#include "forms/Colour.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

namespace tb {

// A colour of the forms engine as Qt paints it; system colours come from the palette.
QColor toQColor(Colour colour, const QPalette& palette);

// A list or text box's ground and text in the engine's colours; the rest of its palette stays.
void setBoxColours(QWidget& box, Colour back, Colour fore);

} // namespace tb
