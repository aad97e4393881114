#include "StartFolder.h"

#include "DiscSearch.h"

#include <QDir>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace tb {
namespace {

// How long the volume monitor may take to list its mounts.
constexpr int GioMilliseconds = 3000;

std::string userName() {
    if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0') {
        return user;
    }
#ifndef _WIN32
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr) {
        return pw->pw_name;
    }
#endif
    return {};
}

// What `gio mount -l` prints; nothing when gio is missing, fails or takes too long.
std::string gioMountListing() {
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty()) {
        return {};
    }
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(gio, {QStringLiteral("mount"), QStringLiteral("-l")}, QIODevice::ReadOnly);
    if (!process.waitForFinished(GioMilliseconds)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        return {};
    }
    return process.readAllStandardOutput().toStdString();
}

} // namespace

bool enterFolder(const std::string& folder, const Reporter& report) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        report(folder + ": " + (ec ? ec.message() : std::string("not a folder")));
        return false;
    }
    std::filesystem::current_path(folder, ec);
    if (ec) {
        report(folder + ": " + ec.message());
        return false;
    }
    return true;
}

bool enterMountedDisc(const FileSystem& fs, const Reporter& report) {
    std::vector<std::string> candidates = foldersIn(removableMediaRoots(userName()));
    for (std::string& folder : gioMountFolders(gioMountListing())) {
        candidates.push_back(std::move(folder));
    }
    const std::vector<std::string> discs = discsAmong(fs, candidates);
    if (discs.empty()) {
        return false;
    }
    if (discs.size() > 1) {
        std::string all;
        for (const std::string& disc : discs) {
            all += (all.empty() ? "" : ", ") + disc;
        }
        report(std::to_string(discs.size()) + " discs are mounted (" + all + "); opening " +
               discs.front());
    }
    return enterFolder(discs.front(), report);
}

std::string chooseDiscFolder(QWidget& window) {
    // Qt's dialog writes its history into the user's settings when it is destroyed, and the
    // menu writes no file: the one dialog lives as long as the program. It is Qt's own, since a
    // desktop's native dialog may record the folder as a recent file.
    static QFileDialog* const dialog = [] {
        auto* d = new QFileDialog(nullptr, QStringLiteral("Open a Disc Folder"));
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setOption(QFileDialog::ShowDirsOnly);
        d->setOption(QFileDialog::ReadOnly);
        d->setFileMode(QFileDialog::Directory);
        d->setAcceptMode(QFileDialog::AcceptOpen);
        QString start = QDir::homePath();
        for (const std::string& root : removableMediaRoots(userName())) {
            if (QDir(QString::fromStdString(root)).exists()) {
                start = QString::fromStdString(root);
                break;
            }
        }
        d->setDirectory(start);
        return d;
    }();
    dialog->setParent(&window, Qt::Dialog);
    dialog->setWindowModality(Qt::WindowModal);
    const bool chosen = dialog->exec() == QDialog::Accepted;
    // Not the window's child, or the window would take it along when it goes.
    dialog->setParent(nullptr, Qt::Dialog);
    const QStringList files = dialog->selectedFiles();
    if (!chosen || files.isEmpty()) {
        return {};
    }
    return QDir::toNativeSeparators(files.front()).toStdString();
}

} // namespace tb
