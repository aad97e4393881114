/*
 * Checks a disc folder through the Qt view and returns the outcome, the findings and the fate of
 * the preview together. checkFolder gives the folder to the window as its current directory, lets
 * the view raise the load event inside DiscCheck::run, and draws the preview only after a disc
 * that could be looked at. offscreenApplication has to be called first, and its result kept alive,
 * because the view needs a QApplication.
 */
#include "CheckFolder.h"

#include "Preview.h"
#include "system/NativeFileSystem.h"
#include "views/qt/CaptionLayout.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"

#include <algorithm>
#include <filesystem>
#include <iostream>

namespace tb::check {
namespace {

// The native files, with folder as the current directory of the menu that looks at them.
class StartedIn : public NativeFileSystem {
public:
    explicit StartedIn(const std::string& folder)
        : start_(std::filesystem::absolute(folder).lexically_normal().string()) {
        // A lone "/" stays as it is; "/discs/a/" loses its last slash and ends up as "\discs\a".
        while (start_.size() > 1 && start_.ends_with('/')) {
            start_.pop_back();
        }
        std::replace(start_.begin(), start_.end(), '/', '\\');
    }
    std::string currentDirectory() const override { return start_; }

private:
    std::string start_;
};

std::string& programName() {
    static std::string name;
    return name;
}

void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << programName() << ": " << message.toStdString() << '\n';
    }
}

} // namespace

FolderCheck checkFolder(const std::string& folder, const std::optional<std::string>& previewPng) {
    StartedIn fs(folder);
    // What it withholds is listed with the findings.
    QtPictureLoader pictures(fs, [](const std::string&) {});
    // The check needs the caption test, the test needs the view, and the view needs the check's
    // window. The pointer closes that circle; it must be set before run() calls the test.
    const QtFormView* shownBy = nullptr;
    DiscCheck check(fs, pictures, [&shownBy](const Label& caption) {
        return tb::captionFits(*shownBy, caption);
    });
    QtFormView view(check.window());
    shownBy = &view;
    FolderCheck result;
    result.outcome = check.run([&view] { view.load(); });
    result.failure = check.failure();
    result.findings = check.findings();
    if (previewPng && result.outcome == DiscCheck::Outcome::Looked) {
        result.previewSaved = savePreview(view, *previewPng);
    }
    return result;
}

std::unique_ptr<QApplication> offscreenApplication(const char* program, char* argv0) {
    programName() = program;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQt);
    // QApplication keeps references to argc and argv, so both have to outlive it.
    static int argc = 1;
    static char* argv[] = {argv0, nullptr};
    auto app = std::make_unique<QApplication>(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunebank"));
    return app;
}

} // namespace tb::check
