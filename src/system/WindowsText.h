#pragma once

#include <string>

namespace tb {

// The program's UTF-8 text to and from the UTF-16 of Windows' wide calls.
std::wstring toWide(const std::string& s);
std::string fromWide(const std::wstring& s);

} // namespace tb
