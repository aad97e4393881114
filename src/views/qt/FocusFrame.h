#pragma once

class QPainter;
class QPalette;
class QRect;

namespace tb {

// The frame that shows which tile holds the keyboard, drawn just inside its edge: a band of
// the highlight colour with a line of the highlighted-text colour inside it, so that it shows
// on every cover.
void drawFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette);

} // namespace tb
