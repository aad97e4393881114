#pragma once

#include <string>

namespace tb {

inline constexpr const char* CatalogueFileName = "Tunebank.ini";
inline constexpr const char* DataFolder = "DATA\\";
inline constexpr const char* PlayerPath = "winamp\\winamp.exe ";
inline constexpr const char* VersionText = "Tunebank 1.10 (00-06-01)";

// A directory with the backslash appended that it lacks (a drive's root already has one).
std::string withTrailingBackslash(std::string dir);

} // namespace tb
