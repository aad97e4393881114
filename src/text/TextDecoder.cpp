/*
 * Brings bytes of unknown encoding to UTF-8 by ruling encodings out in order: a UTF-16 mark, then
 * a strict UTF-8 check, then Windows-1252, which has a character for each byte value and so has to
 * come last. Damaged UTF-16 yields replacement characters, not an error. The way back to
 * Windows-1252 searches the same table in reverse. Splitting into lines follows decoding, when CR
 * and LF are single bytes whatever the source was.
 */
#include "TextDecoder.h"

#include "Text.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace tb {
namespace {

// 0x80 to 0x9F of Windows-1252; the five unassigned bytes map to the control code of the same
// value, as Windows itself does.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::string decodeUtf16(std::string_view bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    auto unit = [&](std::size_t i) -> char16_t {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
    };
    // The first two bytes are the mark. unit reads two bytes, so the condition needs i + 1 in
    // range.
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
            const char16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200, which is 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            } else {
                // Just the high unit is replaced; i stays, so the unit after it is decoded in its
                // own turn.
                c = 0xFFFD;
            }
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        appendUtf8(out, c);
    }
    // An odd byte left at the end is half a unit and shows as one replacement character.
    if (bytes.size() % 2 != 0) {
        appendUtf8(out, 0xFFFD);
    }
    return out;
}

} // namespace

bool isValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t n = 0;
        char32_t c = 0;
        char32_t min = 0;
        // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
        if (b >= 0xC2 && b <= 0xDF) {
            n = 2;
            c = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 3;
            c = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4;
            c = b & 0x07;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (t & 0x3F);
        }
        // min catches overlong forms: E0 80 AF decodes to 0x2F, below the 0x800 that three bytes
        // must reach.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += n;
    }
    return true;
}

bool hasUtf16Mark(std::string_view bytes) {
    return bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
}

std::string decodeText(std::string_view bytes) {
    if (hasUtf16Mark(bytes)) {
        return decodeUtf16(bytes, bytes[0] == '\xFE');
    }
    if (isValidUtf8(bytes)) {
        if (bytes.starts_with("\xEF\xBB\xBF")) {
            bytes.remove_prefix(3);
        }
        return std::string(bytes);
    }
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            out += ch;
        } else if (b < 0xA0) {
            appendUtf8(out, Cp1252High[b - 0x80]);
        } else {
            // From 0xA0 up, Windows-1252 and Unicode use the same codes.
            appendUtf8(out, b);
        }
    }
    return out;
}

std::optional<std::string> toWindows1252(std::string_view utf8) {
    // Without this check nextCode would hand over a stray byte as its own value, and it could pass
    // for a Latin-1 character.
    if (!isValidUtf8(utf8)) {
        return std::nullopt;
    }
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t c = text::nextCode(utf8, at);
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out += static_cast<char>(c);
            continue;
        }
        const auto high = std::find(Cp1252High.begin(), Cp1252High.end(), c);
        if (high == Cp1252High.end()) {
            return std::nullopt;
        }
        // The place in the table gives the byte: 0x20AC is entry 0 and becomes 0x80, 0x2122 is
        // entry 25 and becomes 0x99.
        out += static_cast<char>(0x80 + (high - Cp1252High.begin()));
    }
    return out;
}

std::vector<std::string> splitLines(std::string_view text, std::size_t maxLines) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size() && lines.size() < maxLines) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2u : 1u;
            start = i;
        } else {
            ++i;
        }
    }
    // Text after the last line end is a line too: "a\nb" gives two lines, "a\n" one, and empty
    // text none.
    if (start < text.size() && lines.size() < maxLines) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

std::vector<std::string> plainTextLines(std::string_view bytes, std::size_t maxLines) {
    // Splitting has to come before the clean-up below, which would remove the CR and LF it goes
    // by. The lines are copies, so they outlive the decoded text.
    std::vector<std::string> lines = splitLines(decodeText(bytes), maxLines);
    for (std::string& line : lines) {
        std::erase_if(line, [](char c) {
            // The cast keeps the bytes of multi-byte characters, which are negative where char is
            // signed and would count as below 0x20.
            return (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F;
        });
    }
    return lines;
}

} // namespace tb
