#include "NativeLauncher.h"

#include <utility>

namespace tb {

NativeLauncher::NativeLauncher(const FileSystem& fs, Reporter report)
    : fs_(fs), report_(orStandardError(std::move(report))) {
}

std::optional<NativeLauncher::NativePaths>
NativeLauncher::nativePaths(const std::string& program, const std::string& argument) const {
    // The system ends a string at its first NUL, so the player would get some other path.
    if (program.find('\0') != std::string::npos || argument.find('\0') != std::string::npos) {
        report_("not started: the path holds a NUL character");
        return std::nullopt;
    }
    NativePaths paths{fs_.nativePath(program), fs_.nativePath(argument)};
    // A relative name that begins with a dash must not read as an option to the program.
    if (paths.argument.starts_with('-')) {
#ifdef _WIN32
        paths.argument = ".\\" + paths.argument;
#else
        paths.argument = "./" + paths.argument;
#endif
    }
    return paths;
}

} // namespace tb
