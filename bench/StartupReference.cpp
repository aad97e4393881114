// The floor for start-up: the smallest plain Qt program that shows what the menu shows on a
// disc of up to 24 albums (background, covers with captions, the "?" button, a hidden list
// and rich-text box), run in the disc's folder. It quits after its first paint unless given
// --keep-open, which is for looking at it.
#include "FirstPaintQuit.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);

    QFile file("Tunebank.ini");
    if (!file.open(QIODevice::ReadOnly)) {
        return 1;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n");

    QWidget window;
    window.setWindowTitle(lines.value(0));
    window.setFixedSize(808, 538);
    QPalette palette = window.palette();
    palette.setBrush(QPalette::Window, QPixmap("BG_TBNK.BMP"));
    window.setPalette(palette);

    for (int i = 0; i + 2 < lines.size() && i < 24; ++i) {
        const QStringList fields = lines[i + 2].split(';');
        if (fields[0].isEmpty()) {
            continue;
        }
        const int x = (i % 6) * 136;
        const int y = (i / 6) * 128;
        auto* cover = new QLabel(&window);
        cover->setFrameShape(QFrame::Box);
        cover->setPixmap(QPixmap(fields[0] + ".BMP"));
        cover->move(x + 16, y + 24);
        cover->setToolTip(fields.value(1));
        auto* caption = new QLabel(fields.value(1).replace('|', ' '), &window);
        caption->setAlignment(Qt::AlignCenter);
        caption->setWordWrap(true);
        const QString style = fields.value(2).toUpper();
        caption->setGeometry(x + 8, y + 122, 113,
                             style.contains('3') || style.contains('B') ? 30 : 26);
        if (style.contains('3')) {
            caption->setFrameShape(QFrame::Box);
        }
        QFont font = caption->font();
        font.setBold(style.contains('B'));
        font.setItalic(style.contains('I'));
        caption->setFont(font);
    }

    auto* help = new QPushButton("?", &window);
    help->setGeometry(789, 0, 18, 19);
    auto* list = new QListWidget(&window);
    list->hide();
    auto* notes = new QTextEdit(&window);
    notes->setReadOnly(true);
    notes->hide();

    if (!app.arguments().contains("--keep-open")) {
        new tb::bench::FirstPaintQuit(&window);
    }
    window.show();
    return app.exec();
}
