/*
 * Works on UTF-8 text by walking it from the front, because positions count characters while the
 * storage counts bytes. sequenceLength sets the step for the whole walk: a byte that starts no
 * complete sequence is one character, so malformed text still has definite positions. The
 * functions that take a position turn it into a byte offset with offsetOf, and find counts
 * characters to turn its byte offset back, so their cost grows with the length of the text.
 */
#include "Text.h"

#include "Utf8.h"

#include <charconv>
#include <cstdint>

namespace tb::text {
namespace {

// Length in bytes of the UTF-8 sequence starting at s[i]; a stray byte counts as one character.
std::size_t sequenceLength(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 1;
    if (b >= 0xF0 && b < 0xF8) {
        n = 4;
    } else if (b >= 0xE0) {
        // Bytes from 0xF8 up get here and count as one, as do continuation bytes without a lead,
        // which match no branch.
        n = b < 0xF0 ? 3 : 1;
    } else if (b >= 0xC0) {
        n = 2;
    }
    // A sequence cut off by the end of the text counts by its first byte alone, which also keeps
    // the reads below in range.
    if (i + n > s.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return n;
}

char32_t decodeAt(std::string_view s, std::size_t i, std::size_t n) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (n == 1) {
        return b;
    }
    // The mask keeps the lead byte's own bits. For E2 82 AC, n is 3 and the mask 0x0F, so c goes
    // from 0x2 to 0x82 to 0x20AC.
    char32_t c = b & (0xFF >> (n + 1));
    for (std::size_t k = 1; k < n; ++k) {
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    }
    return c;
}

// Byte offset of character position pos (1-based); s.size() when past the end.
std::size_t offsetOf(std::string_view s, long long pos) {
    std::size_t i = 0;
    for (long long p = 1; p < pos && i < s.size(); ++p) {
        i += sequenceLength(s, i);
    }
    return i;
}

char32_t upperOf(char32_t c) {
    if (c >= 'a' && c <= 'z') {
        return c - 32;
    }
    if (c < 0xE0) {
        return c;
    }
    // Latin-1 letters, except the division sign and the letters without a one-character capital.
    if (c <= 0xFE) {
        return c == 0xF7 ? c : c - 32;
    }
    if (c == 0xFF) {
        return 0x178;
    }
    // Latin Extended-A pairs capital/small at even/odd code points, with two runs the other way.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // In these two runs the capital is odd, so 0x13A becomes 0x139; elsewhere it is even, so
        // 0x101 becomes 0x100.
        const bool oddRun = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddRun) {
            return (c % 2 == 0) ? c - 1 : c;
        }
        return (c % 2 == 1) ? c - 1 : c;
    }
    // The final sigma, 0x3C2, is left as it is because 32 below it there is no letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) {
        return c - 32;
    }
    if (c >= 0x430 && c <= 0x44F) {
        return c - 32;
    }
    if (c >= 0x450 && c <= 0x45F) {
        return c - 80;
    }
    return c;
}

} // namespace

std::size_t length(std::string_view s) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); i += sequenceLength(s, i)) {
        ++n;
    }
    return n;
}

std::string mid(std::string_view s, long long start, long long count) {
    if (start < 1) {
        start = 1;
    }
    const std::size_t from = offsetOf(s, start);
    if (count < 0) {
        return std::string(s.substr(from));
    }
    std::size_t to = from;
    for (long long k = 0; k < count && to < s.size(); ++k) {
        to += sequenceLength(s, to);
    }
    return std::string(s.substr(from, to - from));
}

std::string left(std::string_view s, long long count) {
    // mid reads a negative count as "all the rest", so it is turned into none here.
    return mid(s, 1, count < 0 ? 0 : count);
}

long long find(std::string_view s, std::string_view what, long long start) {
    if (start < 1) {
        start = 1;
    }
    // A start past the end finds nothing, not even the empty text.
    if (start > static_cast<long long>(length(s)) + 1) {
        return 0;
    }
    // In "abc" a start of 4 still gets here and finds just the empty text, at position 4.
    const std::size_t from = offsetOf(s, start);
    const std::size_t at = s.find(what, from);
    if (at == std::string_view::npos) {
        return 0;
    }
    // In "äbc" the "b" is at byte 2 with one character before it, which gives position 2.
    return static_cast<long long>(length(s.substr(0, at))) + 1;
}

std::string upper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = sequenceLength(s, i);
        const auto b = static_cast<unsigned char>(s[i]);
        if (n == 1 && b >= 0x80) {
            out += s[i]; // a stray byte stays as it is, one character
        } else {
            appendUtf8(out, upperOf(decodeAt(s, i, n)));
        }
        i += n;
    }
    return out;
}

std::string removeLeadingBlanks(std::string_view s) {
    const std::size_t at = s.find_first_not_of(' ');
    return at == std::string_view::npos ? std::string() : std::string(s.substr(at));
}

std::optional<double> leadingNumber(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) {
        ++i;
    }
    const std::size_t begin = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "-" and
    // "." do not.
    if (digits == 0) {
        return std::nullopt;
    }
    // The scan knows no exponent, so "1e5" is cut to "1".
    std::string number(s.substr(begin, i - begin));
    // std::from_chars accepts a minus sign but not a plus.
    if (number[0] == '+') {
        number.erase(0, 1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return number[0] == '-' ? -1e308 : 1e308;
    }
    if (ec != std::errc() || end == number.data()) {
        return std::nullopt;
    }
    return value;
}

// at must be below s.size(). It moves by at least one byte, so a loop over the text ends.
char32_t nextCode(std::string_view s, std::size_t& at) {
    const std::size_t n = sequenceLength(s, at);
    const char32_t c = decodeAt(s, at, n);
    at += n;
    return c;
}

long codeAt(std::string_view s, long long pos) {
    // offsetOf would take a position below 1 for the first character.
    if (pos < 1) {
        return -1;
    }
    const std::size_t i = offsetOf(s, pos);
    if (i >= s.size()) {
        return -1;
    }
    return static_cast<long>(decodeAt(s, i, sequenceLength(s, i)));
}

std::string fromCode(long code) {
    std::string out;
    // A code outside the Unicode range becomes the replacement character.
    if (code < 0 || code > 0x10FFFF) {
        code = 0xFFFD;
    }
    appendUtf8(out, static_cast<char32_t>(code));
    return out;
}

} // namespace tb::text
