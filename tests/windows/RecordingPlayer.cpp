// A stand-in for the disc's player: it writes how it was started to a file of its own in the
// folder that TUNEBANK_PLAYER_RECORDS names, and ends. The file holds, one a line in UTF-8,
// the raw command line; how it was asked to show its window ("show N", or "show default");
// the number of arguments the C runtime split the command line into and those arguments (the
// program's name first); and the same from the shell's splitter, CommandLineToArgvW.
#include "system/WindowsText.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <windows.h>
// Needs the types of windows.h before it.
#include <shellapi.h>

namespace {

void addArguments(std::string& out, int argc, wchar_t** argv) {
    out += std::to_string(argc) + "\n";
    for (int i = 0; i < argc; ++i) {
        out += tb::fromWide(argv[i]) + "\n";
    }
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const wchar_t* folder = _wgetenv(L"TUNEBANK_PLAYER_RECORDS");
    if (folder == nullptr) {
        return 2;
    }
    std::string record = tb::fromWide(::GetCommandLineW()) + "\n";
    STARTUPINFOW startup{};
    ::GetStartupInfoW(&startup);
    record += (startup.dwFlags & STARTF_USESHOWWINDOW) != 0
                  ? "show " + std::to_string(startup.wShowWindow) + "\n"
                  : std::string("show default\n");
    addArguments(record, argc, argv);
    int shellArgc = 0;
    wchar_t** shellArgv = ::CommandLineToArgvW(::GetCommandLineW(), &shellArgc);
    addArguments(record, shellArgc, shellArgv);
    ::LocalFree(shellArgv);

    // Written whole under another name first, so that a reader never sees half a record.
    const std::wstring name =
        std::wstring(folder) + L"\\launch-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring part = name + L".part";
    FILE* f = _wfopen(part.c_str(), L"wb");
    if (f == nullptr) {
        return 3;
    }
    const bool written = std::fwrite(record.data(), 1, record.size(), f) == record.size();
    if (std::fclose(f) != 0 || !written ||
        !::MoveFileExW(part.c_str(), (name + L".txt").c_str(), MOVEFILE_REPLACE_EXISTING)) {
        return 3;
    }
    return 0;
}
