#include "ProgramArguments.h"

#ifdef _WIN32
#include "WindowsText.h"

#include <windows.h>
// Needs the types of windows.h before it.
#include <shellapi.h>
#endif

namespace tb {

std::vector<std::string> programArguments(int argc, char** argv) {
#ifdef _WIN32
    int n = 0;
    if (wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &n)) {
        std::vector<std::string> args;
        for (int i = 0; i < n; ++i) {
            args.push_back(fromWide(wide[i]));
        }
        ::LocalFree(wide);
        return args;
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace tb
