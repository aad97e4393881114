#pragma once

#include <QImage>
#include <QSize>
#include <string>

namespace tb::make {

// The picture that bytes hold in any format Qt reads, decoded as the menu decodes its own
// pictures and within the same limits; a null image when they hold none.
QImage coverPicture(const std::string& bytes);

// The picture scaled to fit in size, keeping its proportions, with a smoothing filter.
QImage fittedCover(const QImage& picture, QSize size);

// A cover of the album's own when it brings none: its initials on a colour drawn from its
// title, the same on every run.
QImage drawnCover(const std::string& title, QSize size);

// The picture as a 24-bit BMP file.
std::string bmpFile(const QImage& picture);

} // namespace tb::make
