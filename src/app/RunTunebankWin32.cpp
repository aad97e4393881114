// The Windows program's start, shared by tunebank.exe and its start-up benchmark.
#include "RunTunebankWin32.h"

#include "CommandLine.h"
#include "DiscSearch.h"
#include "frmMP3.h"
#include "system/NativeFileSystem.h"
#include "system/NativeLauncher.h"
#include "system/Utf8Path.h"
#include "views/win32/MessageLoop.h"
#include "views/win32/WicPictureLoader.h"
#include "views/win32/Win32FormView.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>
#include <windows.h>
// Needs the types of windows.h before it.
#include <commctrl.h>

namespace tb {
namespace {

void toStandardError(const std::string& message) {
    std::cerr << "tunebank: " << message << '\n';
}

// A program of the window system has no console of its own: what --help prints goes to the
// console it was started from, when its output is not already going somewhere.
void writeToStartingConsole() {
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    if ((out == nullptr || out == INVALID_HANDLE_VALUE ||
         ::GetFileType(out) == FILE_TYPE_UNKNOWN) &&
        ::AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
}

bool enterFolder(const std::string& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(utf8Path(folder), ec)) {
        toStandardError(folder + ": " + (ec ? ec.message() : std::string("not a folder")));
        return false;
    }
    std::filesystem::current_path(utf8Path(folder), ec);
    if (ec) {
        toStandardError(folder + ": " + ec.message());
        return false;
    }
    return true;
}

// The roots of the CD, DVD and removable drives, in the order of their letters.
std::vector<std::string> removableDrives() {
    std::vector<std::string> roots;
    const DWORD drives = ::GetLogicalDrives();
    for (int letter = 0; letter < 26; ++letter) {
        if ((drives & (1u << letter)) == 0) {
            continue;
        }
        const std::string root = std::string(1, static_cast<char>('A' + letter)) + ":\\";
        const UINT type = ::GetDriveTypeA(root.c_str());
        if (type == DRIVE_CDROM || type == DRIVE_REMOVABLE) {
            roots.push_back(root);
        }
    }
    return roots;
}

// Started from the Start menu or a shortcut, it is elsewhere: the disc is in a drive.
void enterInsertedDisc(const FileSystem& fs) {
    const std::vector<std::string> discs = discsAmong(fs, removableDrives());
    if (discs.empty()) {
        return;
    }
    if (discs.size() > 1) {
        std::string all;
        for (const std::string& disc : discs) {
            all += (all.empty() ? "" : ", ") + disc;
        }
        toStandardError(std::to_string(discs.size()) + " discs are inserted (" + all +
                        "); opening " + discs.front());
    }
    enterFolder(discs.front());
}

} // namespace

int runTunebankWin32(const std::vector<std::string>& arguments, const Win32RunOptions& options) {
    const CommandLine line = parseCommandLine(
        std::vector<std::string>(arguments.begin() + (arguments.empty() ? 0 : 1), arguments.end()));
    if (line.action != CommandLine::Action::Run) {
        writeToStartingConsole();
    }
    if (const auto status = answerWithoutWindow(line, std::cout, std::cerr)) {
        return *status;
    }
    // A drive without its disc, or a disc taken out while the menu runs, fails the call that
    // reads it; Windows asks nobody to insert it. The menu shows no message boxes.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    if (line.discDir && !enterFolder(*line.discDir)) {
        return UsageExitStatus;
    }
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    int status = 0;
    {
        NativeFileSystem fs;
        if (!line.discDir && !holdsCatalogue(fs, fs.currentDirectory())) {
            enterInsertedDisc(fs);
        }
        NativeLauncher launcher(fs);
        WicPictureLoader pictures(fs);
        frmMP3 window(fs, launcher, pictures);
        Win32FormView view(window);
        view.setFitToScreen(true);
        if (options.beforeLoad) {
            options.beforeLoad(view);
        }
        view.load();
        status = win32::runMessageLoop();
    }
    return status;
}

} // namespace tb
