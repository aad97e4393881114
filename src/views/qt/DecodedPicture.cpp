#include "DecodedPicture.h"

#include "system/PictureHeader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace tb {
namespace {

PixelSize pixelSize(const QSize& size) {
    return {size.width(), size.height()};
}

} // namespace

DecodedPicture decodePicture(std::string_view bytes, const char* format, PixelBudget& budget) {
    QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setDecideFormatFromContent(format == nullptr);
    // The header's size is checked before any pixel memory is taken, so a file that claims a
    // huge picture costs nothing; the allocation limit backs this up for formats without one.
    const QSize stated = reader.size();
    if (stated.isValid()) {
        if (!withinPictureLimits(pixelSize(stated))) {
            return {};
        }
        if (std::string why = withholding(bytes, pixelSize(stated), budget); !why.empty()) {
            return {{}, stated, std::move(why)};
        }
    } else if (jpegScanCount(bytes) > PictureLimits::MaxJpegScans) {
        return {};
    }
    reader.setAllocationLimit(static_cast<int>(
        PictureLimits::MaxPixels * static_cast<long long>(PictureLimits::BytesPerPixel) >> 20));
    QImage image = reader.read();
    if (image.isNull() || !withinPictureLimits(pixelSize(image.size()))) {
        return {};
    }
    // Sixteen bits a channel would take twice what the budget counts; the screen shows eight.
    if (image.depth() > 32) {
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    }
    if (!stated.isValid() && !budget.fits(pixelSize(image.size()))) {
        return {{}, image.size(), withholding(bytes, pixelSize(image.size()), budget)};
    }
    budget.take(pixelSize(image.size()));
    return {std::move(image), {}, {}};
}

} // namespace tb
