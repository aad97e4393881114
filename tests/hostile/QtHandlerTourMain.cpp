// tunebank-qt-handler-tour DISC: the same tour with the Qt view drawing every step.
#include "HandlerTour.h"
#include "system/NativeFileSystem.h"
#include "system/NativeLauncher.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"

#include <QApplication>
#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2 || ::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: tunebank-qt-handler-tour DISC-FOLDER\n");
        return 2;
    }
    QApplication app(argc, argv);
    tb::NativeFileSystem fs;
    tb::NativeLauncher launcher(fs);
    tb::QtPictureLoader pictures(fs);
    tb::frmMP3 window(fs, launcher, pictures);
    tb::QtFormView view(window);
    tb::hostile::tourEveryHandler(window, [&](const std::function<void()>& event) {
        view.runEvent(event);
        QApplication::processEvents();
        (void)view.grab(); // paint, so fonts, pictures and documents are really drawn
    });
    std::puts(window.Label4.visible() ? "toured" : "tour incomplete");
    return window.Label4.visible() ? 0 : 1;
}
