/*
 * Each direction calls the system twice, first for the length and then to convert into a string of
 * that size.
 */
#include "WindowsText.h"

#include <windows.h>

namespace tb {

std::wstring toWide(const std::string& s) {
    // The system call treats a length of zero as an error, so empty text is settled here.
    if (s.empty()) {
        return {};
    }
    // With the length passed in, no terminator is needed or counted, and a null character inside
    // the text is carried over.
    const int n =
        ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n);
    return out;
}

std::string fromWide(const std::wstring& s) {
    if (s.empty()) {
        return {};
    }
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr,
                                        0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n, nullptr,
                          nullptr);
    return out;
}

} // namespace tb
