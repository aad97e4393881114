/*
 * Judges a file by the ending of its name alone, trimmed and lower-cased, without looking at the
 * disk.
 */
#include "ProgramFileName.h"

#include <array>
#include <cctype>
#include <string>

namespace tb {

bool isWindowsProgramFileName(std::string_view path) {
    static constexpr std::array<std::string_view, 26> programTypes = {
        ".exe", ".com", ".bat",  ".cmd", ".pif", ".scr",       ".lnk",         ".url", ".msi",
        ".msp", ".msc", ".cpl",  ".hta", ".vbs", ".vbe",       ".js",          ".jse", ".wsf",
        ".wsh", ".ps1", ".psm1", ".reg", ".jar", ".appref-ms", ".application", ".inf"};
    // Windows ignores trailing dots and blanks in a file name.
    while (!path.empty() && (path.back() == '.' || path.back() == ' ')) {
        // "song.exe. ." loses three characters here and is then seen to end in ".exe".
        path.remove_suffix(1);
    }
    // Separators are searched for along with the dot: in "a.exe\readme" the backslash is found
    // last, so the folder's dot does not count as an extension.
    const std::size_t dot = path.find_last_of(".\\/:");
    if (dot == std::string_view::npos || path[dot] != '.') {
        return false;
    }
    std::string ext(path.substr(dot));
    for (char& c : ext) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (std::string_view type : programTypes) {
        if (ext == type) {
            return true;
        }
    }
    return false;
}

} // namespace tb
