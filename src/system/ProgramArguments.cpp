#include "ProgramArguments.h"

#ifdef _WIN32
#include "SystemFunction.h"
#include "WindowsText.h"

#include <cstdlib>
#endif

namespace tb {

std::vector<std::string> programArguments(int argc, char** argv) {
#ifdef _WIN32
    // A program with a wide main has them from the C runtime; the others split the wide
    // command line with the shell's splitter, which follows the same rules.
    const auto utf8 = [](int n, wchar_t** wide) {
        std::vector<std::string> args;
        for (int i = 0; i < n; ++i) {
            args.push_back(fromWide(wide[i]));
        }
        return args;
    };
    if (__wargv != nullptr) {
        return utf8(__argc, __wargv);
    }
    using Split = LPWSTR*(WINAPI*)(LPCWSTR, int*);
    int n = 0;
    if (const auto split = systemFunction<Split>(L"shell32.dll", "CommandLineToArgvW")) {
        if (wchar_t** wide = split(::GetCommandLineW(), &n)) {
            std::vector<std::string> args = utf8(n, wide);
            ::LocalFree(wide);
            return args;
        }
    }
#endif
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace tb
