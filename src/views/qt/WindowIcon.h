#pragma once

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRectF>

namespace tb {

// The program's icon: a silver disc on a dark blue tile with a gold note. Painted in vector
// form into any rectangle, so the same drawing serves every size and an SVG.
void paintWindowIcon(QPainter& painter, const QRectF& target);

// The icon at size x size pixels. At 32 and below it is reduced to the drawing's own 16
// colours, as a classic window icon is.
QImage windowIconImage(int size);

// The window icon, with the 16, 32 and 48 pixel images.
QIcon windowIcon();

} // namespace tb
