// The desktop program's start, shared by tunebank and its start-up benchmark.
#include "RunTunebank.h"

#include "frmMP3.h"
#include "system/NativeFileSystem.h"
#include "system/NativeLauncher.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"
#include "views/qt/WindowIcon.h"

#include <QApplication>
#include <iostream>

namespace tb {

int runTunebank(int argc, char** argv, const RunOptions& options) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunebank"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tunebank.Tunebank"));
    // Painted once: drawing it is a good part of a millisecond.
    const QIcon icon = windowIcon();
    QApplication::setWindowIcon(icon);
    // Qt takes its own options out of argv; the program has none of its own.
    for (int i = 1; i < argc; ++i) {
        std::cerr << "tunebank: takes no options; ignoring \"" << argv[i] << "\"\n";
    }

    NativeFileSystem fs;
    NativeLauncher launcher(fs);
    QtPictureLoader pictures(fs);
    frmMP3 window(fs, launcher, pictures);
    QtFormView view(window);
    view.setWindowIcon(icon);
    if (options.beforeLoad) {
        options.beforeLoad(view);
    }
    view.load();
    return QApplication::exec();
}

} // namespace tb
