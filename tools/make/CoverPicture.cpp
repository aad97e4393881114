#include "CoverPicture.h"

#include "DiscNames.h"
#include "system/PictureLimits.h"
#include "system/PixelBudget.h"
#include "views/qt/DecodedPicture.h"

#include <QBuffer>
#include <QColor>
#include <QCryptographicHash>
#include <QFont>
#include <QPainter>
#include <cctype>

namespace tb::make {
namespace {

// Up to two initials: the first letters or digits of the first two words, without accents;
// a note when the title has no Latin letter to take.
QString initialsOf(const std::string& title) {
    QString initials;
    bool atWordStart = true;
    for (const char c : withoutAccents(title)) {
        const auto u = static_cast<unsigned char>(c);
        const bool letter = u < 0x80 && std::isalnum(u);
        if (letter && atWordStart && initials.size() < 2) {
            initials += QChar(std::toupper(u));
        }
        atWordStart = !letter && u < 0x80;
    }
    return initials.isEmpty() ? QStringLiteral("\u266A") : initials;
}

} // namespace

QImage coverPicture(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > PictureLimits::FileBytes) {
        return {};
    }
    // One picture at a time: it is scaled down and let go before the next.
    PixelBudget budget(PictureLimits::WindowBudget);
    return decodePicture(bytes, nullptr, budget).image;
}

QImage fittedCover(const QImage& picture, QSize size) {
    QImage scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    if (!scaled.hasAlphaChannel()) {
        return scaled;
    }
    // A picture with transparent parts shows them on white, as most viewers do.
    QImage opaque(scaled.size(), QImage::Format_RGB32);
    opaque.fill(Qt::white);
    QPainter p(&opaque);
    p.drawImage(0, 0, scaled);
    return opaque;
}

QImage drawnCover(const std::string& title, QSize size) {
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(title), QCryptographicHash::Sha256);
    const int hue =
        (static_cast<unsigned char>(hash[0]) << 8 | static_cast<unsigned char>(hash[1])) % 360;
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(hue, 150, 170));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(true);
    font.setPixelSize(std::max(8, size.height() * 2 / 5));
    p.setFont(font);
    const QString initials = initialsOf(title);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(QRect(QPoint(1, 1), size), Qt::AlignCenter, initials);
    p.setPen(Qt::white);
    p.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, initials);
    return image;
}

std::string bmpFile(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes an image without alpha at 32 bits a pixel as a 24-bit BMP.
    picture.convertToFormat(QImage::Format_RGB32).save(&buffer, "BMP");
    return bytes.toStdString();
}

} // namespace tb::make
