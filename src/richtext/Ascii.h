/*
 * Locale-independent byte tests, comparisons and trimming for RTF syntax. Comparisons fold only A
 * to Z, so bytes from 0x80 up must match exactly, and nothing here allocates or changes its input.
 */
#pragma once

#include <string_view>

namespace tb::rtf {

// RTF's syntax is ASCII whatever the text's code page; these look at bytes, not characters.

inline bool isHex(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Needs a byte that isHex accepts. Setting bit 0x20 folds case: 'B' (0x42) becomes 'b' (0x62),
// giving 1 + 10 = 11.
inline int hexValue(unsigned char c) {
    if (c <= '9') {
        return c - '0';
    }
    return (c | 0x20) - 'a' + 10;
}

inline bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

inline char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
}

inline bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i])) {
            return false;
        }
    }
    return true;
}

inline bool startsWithIgnoringCase(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && equalsIgnoringCase(s.substr(0, prefix.size()), prefix);
}

// Line ends are kept. The result views the caller's bytes, so it must not outlive them.
inline std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

} // namespace tb::rtf
