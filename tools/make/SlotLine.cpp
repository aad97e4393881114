#include "SlotLine.h"

#include "CaptionMeasure.h"
#include "catalogue/CatalogueReader.h"
#include "text/Text.h"

#include <vector>

namespace tb::make {
namespace {

std::string compose(const std::string& base, const std::string& title, const std::string& suffix,
                    const std::string& styles) {
    std::string line = base + ";" + title;
    if (!suffix.empty()) {
        line += "|" + titleField(suffix);
    }
    if (!styles.empty()) {
        line += ";" + styles;
    }
    return line;
}

} // namespace

std::string titleField(const std::string& title) {
    std::string out;
    for (std::size_t i = 0; i < title.size(); ++i) {
        const char c = title[i];
        if (c == '\r' && title.substr(i, 2) == "\r\n") {
            continue; // one blank for a CR LF
        }
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == ';') {
            out += ',';
        } else if (c == '|') {
            out += '/';
        } else if (c == '&') {
            out += "&&";
            // "&&NL" still holds the line break code; a blank keeps it from breaking the line.
            if (text::upper(title.substr(i + 1, 2)) == LineBreakCode.substr(1)) {
                out += ' ';
            }
        } else {
            out += c;
        }
    }
    return text::removeLeadingBlanks(out);
}

std::string slotLine(const std::string& base, const std::string& title, const std::string& suffix,
                     const std::string& styles, const CaptionMeasure& measure) {
    const std::string field = titleField(title);
    const std::string plain = compose(base, field, suffix, styles);
    if (measure.surelyOneLine(parseSlotLine(plain).slot.Title + " " + titleField(suffix))) {
        return plain;
    }
    // Every blank of the title that the reader turns into a line break, in one measurement.
    std::vector<std::string> lines = {plain};
    for (std::size_t at = field.find(' '); at != std::string::npos; at = field.find(' ', at + 1)) {
        std::string broken = field;
        broken.replace(at, 1, LineBreakCode);
        const std::string line = compose(base, broken, suffix, styles);
        if (parseSlotLine(line).slot.Title.find("\r\n") == std::string::npos) {
            break; // too far into the line: the code would show as a blank
        }
        lines.push_back(line);
        if (lines.size() == AlbumSlotCount) {
            break;
        }
    }
    if (lines.size() == 1) {
        return plain;
    }
    const auto fits = measure.measure(lines);
    if (fits[0].oneLine) {
        return plain;
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < fits.size(); ++i) {
        if (fits[i].fits && (best == 0 || fits[i].widest < fits[best].widest)) {
            best = i;
        }
    }
    return lines[best];
}

} // namespace tb::make
