/*
 * Paints the focus frame as two nested bands of filled strips, the inner one starting where the
 * outer ends.
 */
#include "FocusFrame.h"

#include <QPainter>
#include <QPalette>

namespace tb {
namespace {

constexpr int BandPixels = 2;

void drawBand(QPainter& p, const QRect& r, int width, const QColor& colour) {
    p.fillRect(QRect(r.left(), r.top(), r.width(), width), colour);
    // QRect::bottom() is top + height - 1, hence the + 1: from row 0 with height 10, a 2-pixel
    // strip starts at row 8.
    p.fillRect(QRect(r.left(), r.bottom() - width + 1, r.width(), width), colour);
    p.fillRect(QRect(r.left(), r.top(), width, r.height()), colour);
    p.fillRect(QRect(r.right() - width + 1, r.top(), width, r.height()), colour);
}

} // namespace

void drawFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette) {
    drawBand(painter, rect, BandPixels, palette.color(QPalette::Highlight));
    drawBand(painter, rect.adjusted(BandPixels, BandPixels, -BandPixels, -BandPixels), 1,
             palette.color(QPalette::HighlightedText));
}

} // namespace tb
