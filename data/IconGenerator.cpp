// tunebank-icons: the desktop icons as PNGs, painted by the window icon's own drawing, so the
// menu entry and the window show the same picture.
//   tunebank-icons --write DIR    writes DIR/48x48/apps/ID.png and DIR/256x256/apps/ID.png
//   tunebank-icons --verify DIR   exit status 1 when those files no longer match the drawing
#include "views/qt/WindowIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdlib>
#include <iostream>
#include <string>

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

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "--write" && mode != "--verify") {
        std::cerr << "usage: tunebank-icons --write|--verify ICON_DIR\n";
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
    return status;
}
