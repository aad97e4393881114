#pragma once

#include <QImage>
#include <QSize>
#include <string>

namespace tb::make {

// The picture that bytes hold in any format Qt reads, within the limits the menu puts on its
// own pictures; a null image when they hold none.
QImage decodePicture(const std::string& bytes);

// The picture scaled to fit in size, keeping its proportions, with a smoothing filter.
QImage fittedCover(const QImage& picture, QSize size);

// A cover of the album's own when it brings none: its initials on a colour drawn from its
// title, the same on every run.
QImage drawnCover(const std::string& title, QSize size);

// The picture as a 24-bit BMP file.
std::string bmpFile(const QImage& picture);

} // namespace tb::make
