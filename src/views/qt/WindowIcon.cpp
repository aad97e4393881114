/*
 * Draws the icon as vector shapes on a 32 by 32 grid and makes the pixel images from that one
 * drawing. windowIcon asks windowIconImage for each size, which paints through paintWindowIcon
 * and, for the small sizes, matches the pixels to IconColours. That table is both the painter's
 * colours and the small images' palette, and both go by index, so its order matters and entry 0
 * must stay the transparent one.
 */
#include "WindowIcon.h"

#include <QPainterPath>
#include <QVector>
#include <array>

namespace tb {
namespace {

// The drawing's colours; the small images use exactly these.
constexpr std::array<QRgb, 16> IconColours = {
    qRgba(0, 0, 0, 0),      // outside the tile
    qRgb(0x10, 0x19, 0x3a), // tile edge, hole
    qRgb(0x22, 0x36, 0x72), // tile
    qRgb(0x33, 0x4e, 0x9a), // tile light
    qRgb(0x8a, 0x93, 0xa6), // disc shadow
    qRgb(0xb4, 0xbb, 0xc8), // disc dark
    qRgb(0xd3, 0xd8, 0xe1), // disc
    qRgb(0xf2, 0xf4, 0xf8), // disc shine
    qRgb(0xff, 0xff, 0xff), // white
    qRgb(0x6a, 0x45, 0x00), // note edge
    qRgb(0xb9, 0x83, 0x10), // note dark
    qRgb(0xf2, 0xb6, 0x32), // note
    qRgb(0xff, 0xdc, 0x7a), // note light
    qRgb(0x55, 0x60, 0x78), // disc rim
    qRgb(0x7f, 0xa6, 0xe8), // ring tint
    qRgb(0x00, 0x00, 0x00), // black
};

// Takes an index into IconColours, 0 to 15.
QColor colour(int i) {
    return QColor::fromRgba(IconColours[static_cast<std::size_t>(i)]);
}

} // namespace

void paintWindowIcon(QPainter& p, const QRectF& target) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(target.topLeft());
    // From here on the drawing is in 32nds of the target: in a 48 pixel square the scale is 1.5,
    // and the tile's 31 units become 46.5 pixels. A target that is not square stretches the
    // drawing.
    p.scale(target.width() / 32.0, target.height() / 32.0);

    // Tile.
    p.setPen(QPen(colour(1), 1.0));
    p.setBrush(colour(2));
    // Half a unit in from the edge, so that the one-unit outline covers 0 to 32 and none of it
    // falls outside the target.
    p.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(3));
    p.drawRoundedRect(QRectF(2, 2, 28, 9), 4, 4);

    // Disc, its shine and its hole.
    const QPointF centre(13.5, 14.5);
    p.setPen(QPen(colour(13), 0.9));
    p.setBrush(colour(6));
    p.drawEllipse(centre, 11, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(7));
    // Angles are in sixteenths of a degree, anticlockwise from three o'clock: the two wedges of
    // shine run from 100 to 150 and from 280 to 330 degrees, opposite each other.
    p.drawPie(QRectF(centre.x() - 10, centre.y() - 10, 20, 20), 100 * 16, 50 * 16);
    p.drawPie(QRectF(centre.x() - 10, centre.y() - 10, 20, 20), 280 * 16, 50 * 16);
    p.setPen(QPen(colour(14), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, 7.5, 7.5);
    p.setPen(QPen(colour(5), 0.8));
    p.setBrush(colour(4));
    p.drawEllipse(centre, 3.6, 3.6);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(1));
    p.drawEllipse(centre, 1.7, 1.7);

    // The note: head, stem and flag.
    p.setPen(QPen(colour(9), 0.9));
    p.setBrush(colour(11));
    p.save();
    // The origin moves to the head's centre first, so that the head turns about itself; the inner
    // restore keeps the turn off the stem and flag.
    p.translate(22.2, 25.2);
    p.rotate(-22);
    p.drawEllipse(QPointF(0, 0), 3.6, 2.6);
    p.restore();
    QPainterPath stem;
    stem.addRect(QRectF(24.6, 8.0, 1.9, 17.2));
    p.drawPath(stem);
    QPainterPath flag;
    flag.moveTo(26.5, 8.0);
    flag.cubicTo(27.5, 11.5, 31.0, 12.0, 30.0, 17.5);
    flag.cubicTo(29.4, 14.8, 28.0, 13.6, 26.5, 13.2);
    flag.closeSubpath();
    p.drawPath(flag);
    p.setPen(Qt::NoPen);
    p.setBrush(colour(12));
    p.drawEllipse(QPointF(21.0, 24.4), 1.2, 0.8);
    p.restore();
}

QImage windowIconImage(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage starts with undefined pixels, and the drawing leaves the tile's corners
    // unpainted.
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        paintWindowIcon(p, QRectF(0, 0, size, size));
    }
    if (size > 32) {
        return image;
    }
    const QVector<QRgb> table(IconColours.begin(), IconColours.end());
    // Without premultiplied alpha, a half-covered edge pixel is compared by its own colour and not
    // by a darkened one.
    QImage small = image.convertToFormat(QImage::Format_ARGB32);
    // Each pixel to the nearest colour of the drawing; mostly transparent ones to the first.
    QImage indexed(size, size, QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb c = small.pixel(x, y);
            int best = 0;
            if (qAlpha(c) >= 128) {
                long bestDistance = -1;
                // Starts at 1 because entry 0 has the same red, green and blue as black and would
                // win the tie for a solid black pixel.
                for (int i = 1; i < table.size(); ++i) {
                    const long dr = qRed(c) - qRed(table[i]);
                    const long dg = qGreen(c) - qGreen(table[i]);
                    const long db = qBlue(c) - qBlue(table[i]);
                    const long d = dr * dr + dg * dg + db * db;
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
            }
            indexed.setPixel(x, y, static_cast<uint>(best));
        }
    }
    return indexed;
}

QIcon windowIcon() {
    QIcon icon;
    for (int size : {16, 32, 48}) {
        icon.addPixmap(QPixmap::fromImage(windowIconImage(size)));
    }
    return icon;
}

} // namespace tb
