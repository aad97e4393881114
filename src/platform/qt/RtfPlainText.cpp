#include "RtfPlainText.h"

#include "platform/TextDecoder.h"

#include <QChar>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tb {
namespace {

// Windows-1252 in 0x80 to 0x9F; the rest of the code page is Latin-1.
constexpr std::array<char16_t, 32> Cp1252High = {
    0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

// 0x93 is entry 19 of the table, U+201C; bytes outside the table's range keep their own number as
// code point.
QChar fromCp1252(unsigned char b) {
    if (b >= 0x80 && b < 0xA0) {
        return QChar(Cp1252High[b - 0x80]);
    }
    return QChar(static_cast<char16_t>(b));
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Accepts either case; -1 marks a character that is not a hex digit.
int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Groups whose content is not text of the document.
bool isSkippedDestination(std::string_view word) {
    // Whole words are compared, case included. The array size must match the list, or the spare
    // entries would be empty names.
    static constexpr std::array<std::string_view, 24> skipped = {"fonttbl",
                                                                 "colortbl",
                                                                 "stylesheet",
                                                                 "info",
                                                                 "pict",
                                                                 "object",
                                                                 "header",
                                                                 "headerl",
                                                                 "headerr",
                                                                 "headerf",
                                                                 "footer",
                                                                 "footerl",
                                                                 "footerr",
                                                                 "footerf",
                                                                 "footnote",
                                                                 "listtable",
                                                                 "listoverridetable",
                                                                 "rsidtbl",
                                                                 "xmlnstbl",
                                                                 "generator",
                                                                 "themedata",
                                                                 "colorschememapping",
                                                                 "latentstyles",
                                                                 "fldinst"};
    for (std::string_view s : skipped) {
        if (word == s) {
            return true;
        }
    }
    return false;
}

// The state a brace saves: an opening brace copies it, the closing one returns to the outer
// group's copy.
struct Group {
    bool skip = false;
    int unicodeSkip = 1; // characters that stand in for each \u character
};

} // namespace

QString rtfPlainText(std::string_view rtf) {
    std::size_t start = 0;
    while (start < rtf.size() &&
           (rtf[start] == ' ' || rtf[start] == '\r' || rtf[start] == '\n' || rtf[start] == '\t')) {
        ++start;
    }
    // start is at most the size, so substr cannot throw, even on empty input.
    if (rtf.substr(start, 5) != "{\\rtf") {
        return QString::fromStdString(decodeText(rtf));
    }

    QString out;
    // The bottom entry is never popped, so groups.back() stays valid when the input has too many
    // closing braces.
    std::vector<Group> groups{Group{}};
    int pendingSkip = 0; // fallback characters still to drop after a \u
    bool groupStart = false;
    const std::size_t n = rtf.size();
    const auto put = [&](QChar c) {
        // Tested before the fallback count, so text in a skipped group does not use it up.
        if (groups.back().skip) {
            return;
        }
        if (pendingSkip > 0) {
            --pendingSkip;
            return;
        }
        out += c;
    };

    for (std::size_t i = 0; i < n;) {
        const char c = rtf[i];
        if (c == '{') {
            // Copying the parent makes groups nested in a skipped one skipped too.
            groups.push_back(groups.back());
            groupStart = true;
            // A brace ends the run of fallback characters, so a short run cannot swallow text
            // beyond its group.
            pendingSkip = 0;
            ++i;
            continue;
        }
        if (c == '}') {
            if (groups.size() > 1) {
                groups.pop_back();
            }
            groupStart = false;
            pendingSkip = 0;
            ++i;
            continue;
        }
        // Raw line breaks only wrap the source. groupStart is left alone, so a destination word
        // may still follow on the next line.
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != '\\') {
            groupStart = false;
            put(fromCp1252(static_cast<unsigned char>(c)));
            ++i;
            continue;
        }
        // A control word, a control symbol or a hex byte.
        if (i + 1 >= n) {
            break;
        }
        const char next = rtf[i + 1];
        // Only the first control after a brace can name a destination, so the flag is read and
        // cleared here.
        const bool atGroupStart = groupStart;
        groupStart = false;
        if (next == '*') {
            if (atGroupStart) {
                // The star marks a destination that a reader may ignore; here the whole group is
                // dropped whatever its name.
                groups.back().skip = true;
            }
            i += 2;
            continue;
        }
        if (next == '\'') {
            // \'e9 gives 14 * 16 + 9 = 233, an e with an acute accent. If either digit is missing
            // or wrong, only the backslash and quote are consumed and the rest is read as text.
            const int hi = i + 2 < n ? hexValue(rtf[i + 2]) : -1;
            const int lo = i + 3 < n ? hexValue(rtf[i + 3]) : -1;
            if (hi >= 0 && lo >= 0) {
                put(fromCp1252(static_cast<unsigned char>(hi * 16 + lo)));
                i += 4;
            } else {
                i += 2;
            }
            continue;
        }
        if (!isLetter(next)) {
            switch (next) {
            case '~':
                // A no-break space; the underscore below gives a no-break hyphen.
                put(QChar(0x00A0));
                break;
            case '_':
                put(QChar(0x2011));
                break;
            case '\\':
            case '{':
            case '}':
                put(QLatin1Char(next));
                break;
            // A backslash before a line break counts as a paragraph mark, unlike a bare line
            // break.
            case '\r':
            case '\n':
                put(QLatin1Char('\n'));
                break;
            default:
                break;
            }
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        // Takes at most 32 letters, the longest control word RTF allows.
        while (j < n && isLetter(rtf[j]) && j - i <= 32) {
            ++j;
        }
        const std::string_view word = rtf.substr(i + 1, j - i - 1);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (j < n && rtf[j] == '-') {
            negative = true;
            ++j;
        }
        while (j < n && isDigit(rtf[j])) {
            hasParam = true;
            // Further digits are consumed but no longer counted, so param stays below ten thousand
            // million and cannot overflow.
            if (param < 1'000'000'000) {
                param = param * 10 + (rtf[j] - '0');
            }
            ++j;
        }
        if (negative) {
            param = -param;
        }
        // One space after a control word is its delimiter, not text; a second one is kept.
        if (j < n && rtf[j] == ' ') {
            ++j;
        }
        // i moves on before the word is acted on, because bin counts its bytes from here.
        i = j;

        if (atGroupStart && isSkippedDestination(word)) {
            groups.back().skip = true;
        } else if (word == "bin" && hasParam && param > 0) {
            // Binary data may contain braces and backslashes, so it is jumped over unparsed; the
            // minimum keeps i from passing the end when the count is too large.
            i +=
                static_cast<std::size_t>(std::min<long long>(param, static_cast<long long>(n - i)));
        } else if (word == "par" || word == "line" || word == "sect" || word == "page") {
            put(QLatin1Char('\n'));
        } else if (word == "tab") {
            put(QLatin1Char('\t'));
        } else if (word == "cell") {
            // Table cells end in tabs and rows in line breaks, which keeps columns apart in plain
            // text.
            put(QLatin1Char('\t'));
        } else if (word == "row") {
            put(QLatin1Char('\n'));
        } else if (word == "emdash") {
            put(QChar(0x2014));
        } else if (word == "endash") {
            put(QChar(0x2013));
        } else if (word == "lquote") {
            put(QChar(0x2018));
        } else if (word == "rquote") {
            put(QChar(0x2019));
        } else if (word == "ldblquote") {
            put(QChar(0x201C));
        } else if (word == "rdblquote") {
            put(QChar(0x201D));
        } else if (word == "bullet") {
            put(QChar(0x2022));
        } else if (word == "uc" && hasParam) {
            // Kept in the group, so the closing brace brings back the outer count.
            groups.back().unicodeSkip = static_cast<int>(std::clamp<long long>(param, 0, 16));
        } else if (word == "u" && hasParam) {
            // RTF writes the parameter as a signed 16-bit number: -3913 stands for 61623, or
            // U+F0B7. A character beyond 16 bits comes as two surrogates, which QString stores as
            // they are.
            const long long code = param < 0 ? param + 65536 : param;
            if (code >= 0 && code <= 0xFFFF) {
                put(QChar(static_cast<char16_t>(code)));
            }
            pendingSkip = groups.back().unicodeSkip;
        }
    }
    // A trailing paragraph mark does not start another line.
    while (out.endsWith(QLatin1Char('\n'))) {
        out.chop(1);
    }
    return out;
}

} // namespace tb
