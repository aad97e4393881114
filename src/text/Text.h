#pragma once

#include <optional>
#include <string>
#include <string_view>

// Text operations of the window logic on UTF-8 text. Positions count characters from 1; a
// start past the end gives the empty text; asking for more characters than there are gives
// all of them. Searches and comparisons go by character code.
namespace tb::text {

std::size_t length(std::string_view s);

// The characters from position start (1-based) on, at most count of them (all when count < 0).
std::string mid(std::string_view s, long long start, long long count = -1);
std::string left(std::string_view s, long long count);

// Position of the first occurrence of what at or after start, 0 when there is none.
long long find(std::string_view s, std::string_view what, long long start = 1);

// Upper case, one character for one, so positions found in the result hold in the original.
std::string upper(std::string_view s);

std::string removeLeadingBlanks(std::string_view s);

// The decimal number at the start of s after blanks: optional sign, digits, optional fraction.
// Nothing when no digit stands there.
std::optional<double> leadingNumber(std::string_view s);

// The code of the character that starts at byte offset at, moving at past it; a stray byte is
// one character with its own value.
char32_t nextCode(std::string_view s, std::size_t& at);

// Character code of the character at position pos (1-based), or -1 past the end.
long codeAt(std::string_view s, long long pos);
std::string fromCode(long code);

} // namespace tb::text
