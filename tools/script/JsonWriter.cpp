/*
 * Appends JSON to one string as the caller names the values in order. Each value passes through
 * beforeValue, which decides on a comma from two pieces of state: a stack with one flag for each
 * open container, and a mark that a key was just written. A key is itself written as a string, so
 * the key takes the comma and its value takes none. The caller must pair each begin with its end,
 * since closing pops the stack without looking.
 */
#include "JsonWriter.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace tb::script {
namespace {

// Length of the well-formed UTF-8 sequence at s[i], 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (b < 0x80) {
        return 1;
    } else if ((b & 0xE0) == 0xC0) {
        n = 2;
        cp = b & 0x1Fu;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        cp = b & 0x0Fu;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        cp = b & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + n > s.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    // Indexed by length: a code point below its entry was written with more bytes than it needs.
    // C0 80 gives n = 2 and cp = 0, which is under 0x80, so it is refused.
    constexpr std::array<std::uint32_t, 5> smallest = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < smallest[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return n;
}

} // namespace

void JsonWriter::beforeValue() {
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    // With no container open the value stands at the top level and gets no comma.
    if (!empty_.empty()) {
        if (!empty_.back()) {
            out_ += ',';
        }
        empty_.back() = false;
    }
}

void JsonWriter::open(char bracket) {
    beforeValue();
    out_ += bracket;
    // The outer container was marked as filled by beforeValue; this flag belongs to the one just
    // opened.
    empty_.push_back(true);
}

void JsonWriter::close(char bracket) {
    out_ += bracket;
    empty_.pop_back();
}

JsonWriter& JsonWriter::beginObject() {
    open('{');
    return *this;
}

JsonWriter& JsonWriter::endObject() {
    close('}');
    return *this;
}

JsonWriter& JsonWriter::beginArray() {
    open('[');
    return *this;
}

JsonWriter& JsonWriter::endArray() {
    close(']');
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    string(name);
    out_ += ':';
    // Set after string(), whose own beforeValue would otherwise use it up and leave a comma
    // between the key and its value.
    afterKey_ = true;
    return *this;
}

JsonWriter& JsonWriter::string(std::string_view text) {
    beforeValue();
    out_ += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8Length(text, i);
        if (n == 0) {
            // Bytes that are not UTF-8 (a path on an odd file system) must not break the line.
            out_ += "\\ufffd";
            // Only one byte is skipped, so a valid character right after a bad byte is kept.
            ++i;
            continue;
        }
        if (n > 1) {
            out_.append(text.substr(i, n));
        } else if (c == '"') {
            out_ += "\\\"";
        } else if (c == '\\') {
            out_ += "\\\\";
        } else if (c == '\n') {
            out_ += "\\n";
        } else if (c == '\r') {
            out_ += "\\r";
        } else if (c == '\t') {
            out_ += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            constexpr const char* hex = "0123456789abcdef";
            out_ += "\\u00";
            out_ += hex[c >> 4];
            out_ += hex[c & 0xF];
        } else {
            out_ += static_cast<char>(c);
        }
        i += n;
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::number(double v) {
    // JSON has no infinity or NaN. null() calls beforeValue itself, so this returns before the
    // call below, which would add a second comma.
    if (!std::isfinite(v)) {
        return null();
    }
    beforeValue();
    std::array<char, 32> buf{};
    std::to_chars_result r{};
    // Whole numbers are written as integers, because the shortest form of the double 100000 would
    // be 1e+05. The bound keeps the cast within long long.
    if (v == std::trunc(v) && std::fabs(v) < 1e15) {
        r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<long long>(v));
    } else {
        r = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    }
    out_.append(buf.data(), r.ptr);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool v) {
    beforeValue();
    out_ += v ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    beforeValue();
    out_ += "null";
    return *this;
}

} // namespace tb::script
