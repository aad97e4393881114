/*
 * Bounds text before it is laid out. ShownParagraph carries its run and length from one add to the
 * next, so a paragraph may arrive in pieces; shownPlainText splits its text at paragraph ends and
 * gives each stretch a fresh ShownParagraph. firstCharacters stands apart from these and works on
 * UTF-8 bytes.
 */
#include "ShownText.h"

namespace tb {
namespace {

constexpr QChar ZeroWidthSpace(0x200B);

bool breaksLine(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == ZeroWidthSpace ||
           c == QChar::LineSeparator;
}

bool endsParagraph(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::ParagraphSeparator;
}

// A space here would split a character from its second half or its accent.
bool bindsToPrevious(QChar c) {
    return c.isLowSurrogate() || c.isMark();
}

} // namespace

QString ShownParagraph::add(QStringView text) {
    QString out;
    if (full_) {
        return out;
    }
    out.reserve(text.size() + text.size() / BreakEvery + 1);
    for (const QChar c : text) {
        // The ellipsis waits for a further character, so a paragraph of exactly MaxLength stays
        // uncut.
        if (length_ >= MaxLength && !bindsToPrevious(c)) {
            out += Ellipsis;
            full_ = true;
            return out;
        }
        if (breaksLine(c)) {
            // The blank itself is counted below, so 255 more characters follow it before a break
            // is put in.
            run_ = 0;
        } else if (run_ >= BreakEvery && !bindsToPrevious(c)) {
            out += ZeroWidthSpace;
            run_ = 0;
        }
        out += c;
        ++run_;
        ++length_;
    }
    return out;
}

QString shownPlainText(QStringView text) {
    QString out;
    out.reserve(text.size() + text.size() / ShownParagraph::BreakEvery + 1);
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && !endsParagraph(text[end])) {
            ++end;
        }
        out += ShownParagraph().add(text.sliced(start, end - start));
        if (end < text.size()) {
            // The end character is kept as it is: CR LF passes as two ends with an empty paragraph
            // between.
            out += text[end];
        }
        start = end + 1;
    }
    return out;
}

std::string_view firstCharacters(std::string_view utf8, qsizetype maxChars) {
    std::size_t end = 0;
    qsizetype chars = 0;
    while (end < utf8.size()) {
        // Each character starts with a byte that is not a continuation byte.
        if ((static_cast<unsigned char>(utf8[end]) & 0xC0) != 0x80 && chars++ == maxChars) {
            break;
        }
        ++end;
    }
    return utf8.substr(0, end);
}

} // namespace tb
