#include "QtPictureLoader.h"

#include "QtPicture.h"

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>

namespace tb {

PicturePtr QtPictureLoader::load(const std::string& path) {
    const auto file = fs_.read(path, FileLimit);
    if (!file || file->truncated || file->bytes.empty()) {
        return nullptr;
    }
    QByteArray bytes =
        QByteArray::fromRawData(file->bytes.data(), static_cast<qsizetype>(file->bytes.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    // The header's size is checked before any pixel memory is taken, so a file that claims a
    // huge picture costs nothing; the allocation limit backs this up for formats without one.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() <= 0 || size.height() <= 0 || size.width() > MaxSide ||
                           size.height() > MaxSide ||
                           static_cast<long long>(size.width()) * size.height() > MaxPixels)) {
        return nullptr;
    }
    reader.setAllocationLimit(static_cast<int>(MaxPixels * 4 >> 20));
    QImage image = reader.read();
    if (image.isNull()) {
        return nullptr;
    }
    return std::make_shared<QtPicture>(path, std::move(image));
}

} // namespace tb
