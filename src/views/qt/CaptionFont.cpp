#include "CaptionFont.h"

#include <QFontMetrics>

namespace tb {

QFont captionFont(const QFont& base, int lineBoxPixels, int maxPixelSize) {
    QFont font = base;
    for (int size = maxPixelSize; size > 6; --size) {
        font.setPixelSize(size);
        // The bold face is asked only at a size where the regular one fits: each face at each
        // size is a font engine loaded, and the caption keeps only the one size.
        if (2 * QFontMetrics(font).lineSpacing() > lineBoxPixels) {
            continue;
        }
        QFont bold = font;
        bold.setBold(true);
        if (2 * QFontMetrics(bold).lineSpacing() <= lineBoxPixels) {
            return font;
        }
    }
    font.setPixelSize(7);
    return font;
}

} // namespace tb
