/*
 * Peels the mark and blanks from a local view only, so the chosen reader still gets the whole
 * input.
 */
#include "RtfReader.h"

#include "PlainText.h"
#include "RtfParser.h"

namespace tb::rtf {

bool RtfReader::isRtf(std::string_view input) {
    // Blanks before the mark are not RTF's opening: the mark is looked for once, first.
    if (input.substr(0, 3) == "\xEF\xBB\xBF") {
        input.remove_prefix(3);
    }
    while (!input.empty() && (input.front() == ' ' || input.front() == '\t' ||
                              input.front() == '\r' || input.front() == '\n')) {
        input.remove_prefix(1);
    }
    return input.substr(0, 5) == "{\\rtf";
}

StyledDocument RtfReader::read(std::string_view input, const ReadLimits& limits) {
    if (!isRtf(input)) {
        return readPlainText(input, limits.maxItems);
    }
    return RtfParser(input, limits).read();
}

} // namespace tb::rtf
