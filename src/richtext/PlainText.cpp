#include "PlainText.h"

#include "DocumentBuilder.h"
#include "text/TextDecoder.h"

#include <string>

namespace tb::rtf {

StyledDocument readPlainText(std::string_view input, std::size_t maxItems) {
    StyledDocument document;
    ItemBudget budget{maxItems};
    DocumentBuilder builder(document, budget);
    const CharFormat format;
    const ParagraphFormat paragraph;
    // Each line is at least one item: no more lines than items are worth splitting off.
    for (const std::string& line : plainTextLines(input, maxItems)) {
        if (builder.full()) {
            break;
        }
        builder.text(line, format);
        builder.endParagraph(paragraph, 0);
    }
    builder.finish(paragraph, 0);
    return document;
}

} // namespace tb::rtf
