#pragma once

#include "system/PixelBudget.h"

#include <QImage>
#include <QSize>
#include <string>
#include <string_view>

namespace tb {

// A picture as Qt decodes it for the view.
struct DecodedPicture {
    QImage image;         // null when Qt cannot read it, or when it is withheld
    QSize size;           // the size it states, when withheld
    std::string withheld; // why it is not decoded; empty when it is
};

// Decodes bytes with Qt, in format or told by content when format is null, within the picture
// limits and the budget, which is charged for what is decoded. No pixel memory is taken for a
// picture beyond the limits, past the budget or of too many JPEG scans.
DecodedPicture decodePicture(std::string_view bytes, const char* format, PixelBudget& budget);

} // namespace tb
