#pragma once

#include "richtext/DocumentDump.h"
#include "richtext/RtfReader.h"

#include <string>
#include <string_view>
#include <vector>

namespace tb::rtf::test {

inline std::string textOf(std::string_view rtf) {
    return dumpText(RtfReader::read(rtf));
}

// A row of a table of RTF fragments and the text tunebank-rtf --text prints for each.
struct TextCase {
    const char* name;
    std::string rtf;
    std::string text;
};

// Every paragraph in reading order, those in table cells too.
inline void collectParagraphs(const std::vector<Block>& blocks,
                              std::vector<const Paragraph*>& out) {
    for (const Block& block : blocks) {
        if (const Paragraph* p = block.paragraph()) {
            out.push_back(p);
        } else if (const Table* t = block.table()) {
            for (const TableRow& row : t->rows) {
                for (const TableCell& cell : row.cells) {
                    collectParagraphs(cell.blocks, out);
                }
            }
        }
    }
}

inline std::vector<const Paragraph*> paragraphsOf(const StyledDocument& document) {
    std::vector<const Paragraph*> out;
    collectParagraphs(document.blocks, out);
    return out;
}

// The run holding the first occurrence of text, or null.
inline const Run* runWith(const StyledDocument& document, std::string_view text) {
    for (const Paragraph* p : paragraphsOf(document)) {
        for (const Run& run : p->runs) {
            if (run.text.find(text) != std::string::npos) {
                return &run;
            }
        }
    }
    return nullptr;
}

} // namespace tb::rtf::test
