#pragma once

#include <QFont>

namespace tb {

// The interface font at the largest pixel size, at most maxPixelSize, at which two lines, bold
// or not, fit in lineBoxPixels: the height of a caption label.
QFont captionFont(const QFont& base, int lineBoxPixels, int maxPixelSize = 11);

} // namespace tb
