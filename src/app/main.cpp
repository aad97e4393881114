// The desktop program: the menu window on the real file system, launcher and screen.
#include "frmMP3.h"
#include "platform/NativeFileSystem.h"
#include "platform/NativeLauncher.h"
#include "platform/qt/QtFormView.h"
#include "platform/qt/QtPictureLoader.h"
#include "platform/qt/WindowIcon.h"

#include <QApplication>
#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunebank"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tunebank.Tunebank"));
    QApplication::setWindowIcon(tb::windowIcon());
    // Qt takes its own options out of argv; the program has none of its own.
    for (int i = 1; i < argc; ++i) {
        std::cerr << "tunebank: takes no options; ignoring \"" << argv[i] << "\"\n";
    }

    tb::NativeFileSystem fs;
    tb::NativeLauncher launcher(fs);
    tb::QtPictureLoader pictures(fs);
    tb::frmMP3 window(fs, launcher, pictures);
    tb::QtFormView view(window);
    view.setWindowIcon(tb::windowIcon());
    // A cover and its caption are read out as the album's title.
    view.setAccessibleNames([&window](const tb::Control& c) -> std::string {
        const int i = c.index();
        if ((c.name() == "Image1" || c.name() == "Label1") && i >= 0 && i < tb::AlbumSlotCount) {
            return window.AlbumSlots[static_cast<std::size_t>(i)].Title;
        }
        return {};
    });
    view.load();
    return QApplication::exec();
}
