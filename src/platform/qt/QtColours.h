#pragma once

#include "platform/Colour.h"

#include <QColor>
#include <QPalette>

namespace tb {

// A colour of the forms engine as Qt paints it; system colours come from the palette.
QColor toQColor(Colour colour, const QPalette& palette);

} // namespace tb
