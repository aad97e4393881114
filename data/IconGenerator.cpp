// tunebank-icons: the desktop icons as PNGs and the Windows program's icon file, painted by the
// window icon's own drawing, so the menu entry and the window show the same picture.
//   tunebank-icons --write DIR [ICO]    writes DIR/48x48/apps/ID.png, DIR/256x256/apps/ID.png
//                                       and, when named, the icon file ICO
//   tunebank-icons --verify DIR [ICO]   exit status 1 when those files no longer match the drawing
// The icon file holds the 16 and 32 pixel images in the drawing's 16 colours, as a classic
// window icon is, and the 48 and 256 pixel ones in full colour.
#include "views/qt/WindowIcon.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QtEndian>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr const char* AppId = "org.tunebank.Tunebank";

// Anti-aliasing may differ a little between Qt versions; a changed drawing differs a lot.
constexpr int ChannelTolerance = 16;
constexpr double MaxDifferingShare = 0.005;

bool same(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return false;
    }
    long differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > ChannelTolerance ||
                std::abs(qGreen(p) - qGreen(q)) > ChannelTolerance ||
                std::abs(qBlue(p) - qBlue(q)) > ChannelTolerance ||
                std::abs(qAlpha(p) - qAlpha(q)) > ChannelTolerance) {
                ++differing;
            }
        }
    }
    return static_cast<double>(differing) <= MaxDifferingShare * a.width() * a.height();
}

constexpr int IcoSizes[] = {16, 32, 48, 256};

void put16(QByteArray& out, int v) {
    const auto le = qToLittleEndian(static_cast<quint16>(v));
    out.append(reinterpret_cast<const char*>(&le), 2);
}

void put32(QByteArray& out, quint32 v) {
    const auto le = qToLittleEndian(v);
    out.append(reinterpret_cast<const char*>(&le), 4);
}

// One image of an icon file in its BMP form: the header with twice the height, the colours,
// the pixels from the bottom row up, and the mask of the pixels that let the desktop through.
QByteArray icoBitmap(const QImage& image) {
    const int size = image.width();
    const bool indexed = image.format() == QImage::Format_Indexed8;
    const int bits = indexed ? 4 : 32;
    QByteArray out;
    put32(out, 40);
    put32(out, static_cast<quint32>(size));
    put32(out, static_cast<quint32>(2 * size));
    put16(out, 1);
    put16(out, bits);
    for (int i = 0; i < 6; ++i) {
        put32(out, 0);
    }
    if (indexed) {
        for (const QRgb c : image.colorTable()) {
            out.append(static_cast<char>(qBlue(c)));
            out.append(static_cast<char>(qGreen(c)));
            out.append(static_cast<char>(qRed(c)));
            out.append('\0');
        }
    }
    const auto transparent = [&](int x, int y) {
        return indexed ? image.pixelIndex(x, y) == 0 : qAlpha(image.pixel(x, y)) < 128;
    };
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row;
        for (int x = 0; x < size; ++x) {
            if (indexed) {
                const int v = image.pixelIndex(x, y);
                if (x % 2 == 0) {
                    row.append(static_cast<char>(v << 4));
                } else {
                    row[row.size() - 1] = static_cast<char>(row[row.size() - 1] | v);
                }
            } else {
                const QRgb c = image.pixel(x, y);
                for (int part : {qBlue(c), qGreen(c), qRed(c), qAlpha(c)}) {
                    row.append(static_cast<char>(part));
                }
            }
        }
        while (row.size() % 4 != 0) {
            row.append('\0');
        }
        out += row;
    }
    for (int y = size - 1; y >= 0; --y) {
        QByteArray row((size + 31) / 32 * 4, '\0');
        for (int x = 0; x < size; ++x) {
            if (transparent(x, y)) {
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
            }
        }
        out += row;
    }
    return out;
}

QImage icoImage(int size) {
    const QImage painted = tb::windowIconImage(size);
    return painted.format() == QImage::Format_Indexed8
               ? painted
               : painted.convertToFormat(QImage::Format_ARGB32);
}

// The icon file: a directory of the images, then each, the largest as PNG.
QByteArray icoFile() {
    std::vector<QByteArray> images;
    for (int size : IcoSizes) {
        const QImage image = icoImage(size);
        if (size < 256) {
            images.push_back(icoBitmap(image));
            continue;
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        images.push_back(png);
    }
    QByteArray out;
    put16(out, 0);
    put16(out, 1);
    put16(out, static_cast<int>(images.size()));
    auto offset = static_cast<quint32>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = IcoSizes[i];
        const bool indexed = size <= 32;
        out.append(static_cast<char>(size % 256));
        out.append(static_cast<char>(size % 256));
        out.append(static_cast<char>(indexed ? 16 : 0));
        out.append('\0');
        put16(out, 1);
        put16(out, indexed ? 4 : 32);
        put32(out, static_cast<quint32>(images[i].size()));
        put32(out, offset);
        offset += static_cast<quint32>(images[i].size());
    }
    for (const QByteArray& image : images) {
        out += image;
    }
    return out;
}

// Every image of the icon file on disk against the drawing.
bool icoMatches(const QString& path) {
    QImageReader reader(path, "ico");
    int matched = 0;
    for (int i = 0; i < reader.imageCount(); ++i) {
        reader.jumpToImage(i);
        const QImage onDisk = reader.read().convertToFormat(QImage::Format_ARGB32);
        for (int size : IcoSizes) {
            if (onDisk.width() == size &&
                same(onDisk, tb::windowIconImage(size).convertToFormat(QImage::Format_ARGB32))) {
                ++matched;
            }
        }
    }
    return matched == static_cast<int>(std::size(IcoSizes));
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string mode = argc == 3 || argc == 4 ? argv[1] : "";
    if (mode != "--write" && mode != "--verify") {
        std::cerr << "usage: tunebank-icons --write|--verify ICON_DIR [ICO_FILE]\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[2]));
    int status = 0;
    for (int size : {48, 256}) {
        const QString folder = QString("%1x%1/apps").arg(size);
        const QString path = root.filePath(folder + "/" + AppId + ".png");
        const QImage painted = tb::windowIconImage(size).convertToFormat(QImage::Format_ARGB32);
        if (mode == "--write") {
            if (!root.mkpath(folder) || !painted.save(path, "PNG")) {
                std::cerr << "tunebank-icons: cannot write " << path.toStdString() << '\n';
                return 2;
            }
            continue;
        }
        const QImage onDisk(path);
        if (onDisk.isNull() || !same(onDisk.convertToFormat(QImage::Format_ARGB32), painted)) {
            std::cerr << "tunebank-icons: " << path.toStdString()
                      << " differs from the window icon; rebuild the target icons\n";
            status = 1;
        }
    }
    if (argc == 4) {
        const QString ico = QString::fromLocal8Bit(argv[3]);
        if (mode == "--write") {
            QFile out(ico);
            if (!out.open(QIODevice::WriteOnly) || out.write(icoFile()) < 0 || !out.flush()) {
                std::cerr << "tunebank-icons: cannot write " << ico.toStdString() << '\n';
                return 2;
            }
        } else if (!icoMatches(ico)) {
            std::cerr << "tunebank-icons: " << ico.toStdString()
                      << " differs from the window icon; rebuild the target icons\n";
            status = 1;
        }
    }
    return status;
}
