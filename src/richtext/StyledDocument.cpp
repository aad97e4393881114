/*
 * Flattens runs to text and resolves the font and link indexes a CharFormat carries.
 */
#include "StyledDocument.h"

namespace tb::rtf {
namespace {

// A from at or past the end gives an empty string; runs "1.", "\t", "Milk" from 2 give "Milk".
std::string joinRuns(const std::vector<Run>& runs, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < runs.size(); ++i) {
        out += runs[i].text;
    }
    return out;
}

} // namespace

std::string Paragraph::text() const {
    return joinRuns(runs, 0);
}

std::string Paragraph::bodyText() const {
    return joinRuns(runs, markerRuns);
}

const Font* StyledDocument::fontOf(const CharFormat& format) const {
    // Both -1 and an index past the table give null. The pointer goes into fonts and dangles once
    // that vector reallocates.
    if (format.font < 0 || static_cast<std::size_t>(format.font) >= fonts.size()) {
        return nullptr;
    }
    return &fonts[static_cast<std::size_t>(format.font)];
}

const std::string* StyledDocument::linkOf(const CharFormat& format) const {
    if (format.link < 0 || static_cast<std::size_t>(format.link) >= links.size()) {
        return nullptr;
    }
    return &links[static_cast<std::size_t>(format.link)];
}

} // namespace tb::rtf
