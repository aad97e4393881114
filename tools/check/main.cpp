// tunebank-check: tells a disc's author what the menu will make of the disc.
#include "CaptionFit.h"
#include "DiscCheck.h"
#include "Preview.h"
#include "system/NativeFileSystem.h"
#include "views/qt/QtFormView.h"
#include "views/qt/QtPictureLoader.h"

#include <QApplication>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Qt's notes about the offscreen screen mean nothing to an author; its errors still show.
void quietQt(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::cerr << "tunebank-check: " << message.toStdString() << '\n';
    }
}

constexpr int Clean = 0;
constexpr int Problems = 1;
constexpr int CouldNotLook = 2;

const char* const Usage =
    "usage: tunebank-check [--preview FILE.png] DISC_DIR\n"
    "Lists every problem the menu would meet on the disc in DISC_DIR, one line each\n"
    "as FILE:LINE: PROBLEM. Exit status 0: no problems, 1: problems, 2: the disc\n"
    "could not be looked at.\n"
    "  --preview FILE.png  also draw the window as it opens, into FILE.png\n";

struct Arguments {
    std::string disc;
    std::optional<std::string> preview;
};

std::optional<Arguments> parse(int argc, char** argv) {
    Arguments args;
    bool haveDisc = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--preview" && i + 1 < argc) {
            args.preview = argv[++i];
        } else if (arg.starts_with("--preview=")) {
            args.preview = arg.substr(std::strlen("--preview="));
        } else if (!haveDisc && !arg.starts_with("-")) {
            args.disc = arg;
            haveDisc = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveDisc || (args.preview && args.preview->empty())) {
        return std::nullopt;
    }
    return args;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << Usage;
        return Clean;
    }
    const auto args = parse(argc, argv);
    if (!args) {
        std::cerr << Usage;
        return CouldNotLook;
    }
    std::optional<std::string> preview;
    if (args->preview) {
        // Named from where the author stands, before the check moves into the disc.
        preview = std::filesystem::absolute(*args->preview).string();
    }
    struct stat st {};
    if (::stat(args->disc.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
        ::chdir(args->disc.c_str()) != 0) {
        std::cerr << "tunebank-check: cannot look into " << args->disc << ": "
                  << (S_ISDIR(st.st_mode) || errno != 0 ? std::strerror(errno) : "not a folder")
                  << '\n';
        return CouldNotLook;
    }

    // The real view measures captions and draws the preview, with no screen needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQt);
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Tunebank"));

    tb::NativeFileSystem fs;
    // What it withholds is listed with the problems.
    tb::QtPictureLoader pictures(fs, [](const std::string&) {});
    const tb::QtFormView* shownBy = nullptr;
    tb::check::DiscCheck check(fs, pictures, [&shownBy](const tb::Label& caption) {
        return tb::check::captionFits(*shownBy, caption);
    });
    tb::QtFormView view(check.window());
    shownBy = &view;
    const auto outcome = check.run([&view] { view.load(); });
    if (outcome == tb::check::DiscCheck::Outcome::CouldNotLook) {
        std::cerr << "tunebank-check: " << check.failure() << '\n';
        return CouldNotLook;
    }
    for (const tb::check::Problem& p : check.problems()) {
        std::cout << p.file << ':';
        if (p.line > 0) {
            std::cout << p.line << ':';
        }
        std::cout << ' ' << p.message << '\n';
    }
    if (preview && !tb::check::savePreview(view, *preview)) {
        std::cerr << "tunebank-check: cannot write the preview " << *preview << '\n';
        return CouldNotLook;
    }
    const auto count = check.problems().size();
    if (count == 0) {
        std::cerr << "tunebank-check: no problems found\n";
        return Clean;
    }
    std::cerr << "tunebank-check: " << count << (count == 1 ? " problem\n" : " problems\n");
    return Problems;
}
