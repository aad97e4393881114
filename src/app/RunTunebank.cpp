// The desktop program's start, shared by tunebank and its start-up benchmark.
#include "RunTunebank.h"

#include "CommandLine.h"
#include "DiscSearch.h"
#include "MenuWindow.h"
#include "StartFolder.h"
#include "system/NativeFileSystem.h"
#include "system/NativeLauncher.h"
#include "views/qt/QtPictureLoader.h"
#include "views/qt/WindowIcon.h"

#include <QApplication>
#include <iostream>
#include <string>
#include <vector>

namespace tb {
namespace {

void toStandardError(const std::string& message) {
    std::cerr << "tunebank: " << message << '\n';
}

} // namespace

int runTunebank(int argc, char** argv, const RunOptions& options) {
    // Read before the toolkit starts, so --help and --version need no display.
    const CommandLine line = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (const auto status = answerWithoutWindow(line, std::cout, std::cerr)) {
        return *status;
    }
    if (line.discDir && !enterFolder(*line.discDir, toStandardError)) {
        return UsageExitStatus;
    }

    // The toolkit gets no arguments: the menu takes none of its options.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunebank"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.tunebank.Tunebank"));
    // Painted once: drawing it is a good part of a millisecond.
    const QIcon icon = windowIcon();
    QApplication::setWindowIcon(icon);

    NativeFileSystem fs;
    // Started from the desktop's menu, it is in the home folder: the disc is where media go.
    if (!line.discDir && !holdsCatalogue(fs, fs.currentDirectory())) {
        enterMountedDisc(fs, toStandardError);
    }
    NativeLauncher launcher(fs);
    QtPictureLoader pictures(fs);
    MenuWindow menu(
        {.fs = fs,
         .launcher = launcher,
         .pictures = pictures,
         .report = {},
         .icon = icon,
         .chooseFolder = chooseDiscFolder,
         .enterFolder =
             [](const std::string& folder) { return enterFolder(folder, toStandardError); },
         .beforeLoad = options.beforeLoad});
    menu.open();
    return QApplication::exec();
}

} // namespace tb
