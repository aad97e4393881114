#include "PlainText.h"

#include "CodePage.h"
#include "DocumentBuilder.h"
#include "Utf8.h"

#include <string>

namespace tb::rtf {
namespace {

// Length of the valid UTF-8 sequence at the start of s, 0 when there is none.
std::size_t utf8Sequence(std::string_view s) {
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (s.size() < length) {
        return 0;
    }
    char32_t c = b0 & (0x3F >> (length - 1));
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (b & 0x3F);
    }
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return 0;
    }
    return length;
}

bool validUtf8(std::string_view s) {
    while (!s.empty()) {
        const std::size_t n = utf8Sequence(s);
        if (n == 0) {
            return false;
        }
        s.remove_prefix(n);
    }
    return true;
}

std::string fromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    out.reserve(s.size());
    char32_t high = 0;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        const auto a = static_cast<unsigned char>(s[i]);
        const auto b = static_cast<unsigned char>(s[i + 1]);
        const char32_t unit = bigEndian ? (a << 8 | b) : (b << 8 | a);
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            if (high != 0) {
                appendUtf8(out, 0xFFFD);
            }
            high = unit;
            continue;
        }
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            appendUtf8(out,
                       high != 0 ? 0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD);
            high = 0;
            continue;
        }
        if (high != 0) {
            appendUtf8(out, 0xFFFD);
            high = 0;
        }
        appendUtf8(out, unit);
    }
    if (high != 0) {
        appendUtf8(out, 0xFFFD);
    }
    return out;
}

std::string fromWindows1252(std::string_view s) {
    const CodePage page = CodePage::get(1252);
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        appendUtf8(out, page.decode(static_cast<unsigned char>(c)));
    }
    return out;
}

std::string toUtf8(std::string_view input) {
    if (input.substr(0, 2) == "\xFF\xFE") {
        return fromUtf16(input.substr(2), false);
    }
    if (input.substr(0, 2) == "\xFE\xFF") {
        return fromUtf16(input.substr(2), true);
    }
    if (validUtf8(input)) {
        if (input.substr(0, 3) == "\xEF\xBB\xBF") {
            input.remove_prefix(3);
        }
        return std::string(input);
    }
    return fromWindows1252(input);
}

} // namespace

StyledDocument readPlainText(std::string_view input, std::size_t maxItems) {
    StyledDocument document;
    DocumentBuilder builder(document, maxItems);
    const std::string text = toUtf8(input);
    const CharFormat format;
    const ParagraphFormat paragraph;
    std::string line;
    std::size_t i = 0;
    while (i < text.size() && !builder.full()) {
        const char c = text[i++];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i < text.size() && text[i] == '\n') {
                ++i;
            }
            builder.text(line, format);
            line.clear();
            builder.endParagraph(paragraph, 0);
        } else if ((static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) || c == '\t') {
            line += c;
        }
    }
    builder.text(line, format);
    builder.finish(paragraph, 0);
    return document;
}

} // namespace tb::rtf
