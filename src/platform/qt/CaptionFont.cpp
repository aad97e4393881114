/*
 * Finds the largest pixel size at which two lines fit the box, measuring regular and bold so that
 * switching weight does not overflow it.
 */
#include "CaptionFont.h"

#include <QFontMetrics>
#include <algorithm>

namespace tb {

QFont captionFont(const QFont& base, int lineBoxPixels, int maxPixelSize) {
    QFont font = base;
    for (int size = maxPixelSize; size > 6; --size) {
        font.setPixelSize(size);
        QFont bold = font;
        bold.setBold(true);
        const int spacing =
            std::max(QFontMetrics(font).lineSpacing(), QFontMetrics(bold).lineSpacing());
        if (2 * spacing <= lineBoxPixels) {
            return font;
        }
    }
    // Seven is the floor, returned even if two lines do not fit.
    font.setPixelSize(7);
    return font;
}

} // namespace tb
