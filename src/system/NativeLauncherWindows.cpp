#include "NativeLauncher.h"
#include "ProgramFileName.h"
#include "WindowsCommandLine.h"
#include "WindowsText.h"

#include <string>
#include <utility>
#include <windows.h>
// These need the types of windows.h before them.
#include <objbase.h>
#include <shellapi.h>

namespace tb {
namespace {

std::string systemMessage(DWORD error) {
    wchar_t* text = nullptr;
    const DWORD n = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = n > 0 ? std::wstring(text, n) : std::wstring();
    ::LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L'.' || message.back() == L' ')) {
        message.pop_back();
    }
    return "error " + std::to_string(error) + (message.empty() ? "" : ": " + fromWide(message));
}

// Only an .exe is handed to CreateProcessW: given a .bat or .cmd it would run cmd.exe, whose
// parsing of the command line no quoting can make safe.
bool isProgramFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES ||
        (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) {
        return false;
    }
    if (path.size() < 4) {
        return false;
    }
    const std::wstring ext = path.substr(path.size() - 4);
    return ext[0] == L'.' && (ext[1] | 0x20) == L'e' && (ext[2] | 0x20) == L'x' &&
           (ext[3] | 0x20) == L'e';
}

// Shell extensions that ShellExecuteExW may call need COM on this thread; the Qt window has it
// already, a command-line tool may not.
class ComForThisThread {
public:
    ComForThisThread()
        : ok_(SUCCEEDED(
              ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {}
    ~ComForThisThread() {
        if (ok_) {
            ::CoUninitialize();
        }
    }
    ComForThisThread(const ComForThisThread&) = delete;
    ComForThisThread& operator=(const ComForThisThread&) = delete;

private:
    bool ok_;
};

} // namespace

LaunchResult NativeLauncher::launch(const std::string& program, const std::string& argument,
                                    Answer answer) {
    const auto paths = nativePaths(program, argument);
    if (!paths) {
        return LaunchResult::Failed;
    }
    const std::string& nativeProgram = paths->program;
    const std::string& nativeArgument = paths->argument;
    const std::wstring wideProgram = toWide(nativeProgram);
    if (isProgramFile(wideProgram)) {
        std::wstring commandLine = toWide(windowsCommandLine(nativeProgram, nativeArgument));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        // The program is named apart from the command line, so nothing is looked up in PATH,
        // and the child gets no console, no handle of ours and no share of our Ctrl+C.
        if (::CreateProcessW(wideProgram.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                             DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                             &startup, &process)) {
            ::CloseHandle(process.hThread);
            ::CloseHandle(process.hProcess);
            return LaunchResult::Started;
        }
        // A program this system cannot run, such as one built for another processor, falls
        // through to the default application for the argument.
        report_(nativeProgram + " cannot be run here (" + systemMessage(::GetLastError()) +
                "); asking the desktop to open " + nativeArgument);
    }
    return openWithDefaultApplication(nativeArgument, std::move(answer));
}

// The shell answers before it returns, so nothing is left pending and answer is never called.
LaunchResult NativeLauncher::openWithDefaultApplication(const std::string& nativeArgument, Answer) {
    if (isWindowsProgramFileName(nativeArgument)) {
        report_("not opened: " + nativeArgument + " is a program, not something to play");
        return LaunchResult::Failed;
    }
    const std::wstring file = toWide(nativeArgument);
    const ComForThisThread com;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // Synchronous, so the result is known before we return, and silent: a missing association
    // is reported here, not in a dialog of the system's.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (::ShellExecuteExW(&info)) {
        return LaunchResult::Started;
    }
    report_("no application opened " + nativeArgument + " (" + systemMessage(::GetLastError()) +
            ")");
    return LaunchResult::Failed;
}

} // namespace tb
