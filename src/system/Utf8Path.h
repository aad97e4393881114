#pragma once

#include <filesystem>
#include <string>

namespace tb {

// A file name in UTF-8 as the standard library's streams and file functions take it; on
// Windows a plain std::string would be read in the system's code page.
inline std::filesystem::path utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace tb
