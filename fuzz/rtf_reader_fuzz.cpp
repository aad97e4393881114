// RTF bytes to a styled document, with the default limits and with tight ones: any input gives
// a document that holds together, within the limits, and both dumps of it.
#include "FuzzCheck.h"
#include "richtext/DocumentDump.h"
#include "richtext/RtfReader.h"
#include "text/TextDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tb::rtf;

// Running totals for one document: items adds up over all nesting levels, depth keeps the deepest
// level reached.
struct Count {
    std::size_t items = 0;
    int depth = 0;
};

// Walks the blocks and calls itself for the blocks of each table cell, one level deeper.
// Paragraphs, runs and cells count as one item each, tables and rows as none: a table of one cell
// holding a paragraph with two runs makes 4 items and depth 1.
void check(const StyledDocument& doc, const std::vector<Block>& blocks, int depth, Count& count) {
    FUZZ_CHECK(depth <= 65);
    count.depth = std::max(count.depth, depth);
    for (const Block& block : blocks) {
        if (const Paragraph* p = block.paragraph()) {
            ++count.items;
            FUZZ_CHECK(p->markerRuns <= p->runs.size());
            const ParagraphFormat& f = p->format;
            FUZZ_CHECK(f.spaceBefore >= 0 && f.spaceAfter >= 0);
            FUZZ_CHECK(f.leftIndent >= -126720 && f.leftIndent <= 126720);
            FUZZ_CHECK(f.firstIndent >= -126720 && f.firstIndent <= 126720);
            for (const Run& run : p->runs) {
                ++count.items;
                FUZZ_CHECK(tb::isValidUtf8(run.text));
                // A run is either a picture or some text: with an index of 0 or more the text must
                // be empty, with a negative one it must not be.
                FUZZ_CHECK(run.picture >= 0 ? run.text.empty() : !run.text.empty());
                // The sizes are cast to a signed type because a negative index compared with an
                // unsigned size would turn into a huge number and fail. Only the upper end is
                // checked here.
                FUZZ_CHECK(run.picture < static_cast<std::int32_t>(doc.pictures.size()));
                FUZZ_CHECK(run.format.font < static_cast<std::int32_t>(doc.fonts.size()));
                FUZZ_CHECK(run.format.link < static_cast<std::int32_t>(doc.links.size()));
                FUZZ_CHECK(run.format.halfPoints >= 1 && run.format.halfPoints <= 3276);
            }
        } else {
            const Table* t = block.table();
            // A block that is no paragraph must be a table; the null test has to come before rows
            // is touched.
            FUZZ_CHECK(t != nullptr && !t->rows.empty());
            for (const TableRow& row : t->rows) {
                FUZZ_CHECK(!row.cells.empty());
                for (const TableCell& cell : row.cells) {
                    ++count.items;
                    FUZZ_CHECK(cell.width >= 0);
                    check(doc, cell.blocks, depth + 1, count);
                }
            }
        }
    }
}

// Starts a fresh count for each document, so the two reads of one input don't add up. The slack
// below is 198 items: with maxItems at 1, up to 199 pass.
void checkDocument(const StyledDocument& doc, std::size_t maxItems) {
    Count count;
    check(doc, doc.blocks, 0, count);
    // A few items go in after the limit is hit: the open paragraph, cell and tables close.
    FUZZ_CHECK(count.items <= maxItems + 3 * 66);
    for (const Picture& picture : doc.pictures) {
        FUZZ_CHECK(!picture.data.empty());
        FUZZ_CHECK(picture.width >= 0 && picture.height >= 0);
    }
    for (const Font& font : doc.fonts) {
        FUZZ_CHECK(tb::isValidUtf8(font.name));
    }
    for (const std::string& link : doc.links) {
        FUZZ_CHECK(!link.empty() && tb::isValidUtf8(link));
    }
    // Dumping walks the document once more, so this also shows that both dumps cope with whatever
    // the reader built.
    FUZZ_CHECK(tb::isValidUtf8(dumpText(doc)));
    FUZZ_CHECK(tb::isValidUtf8(dumpRuns(doc)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkDocument(RtfReader::read(bytes), ReadLimits{}.maxItems);
    ReadLimits tight;
    // The input picks its own limits, depth 1 to 8 from its first byte and items 1 to 64 from its
    // last: bytes 10 and 200 give 3 and 9. Empty input has no byte to read, so both are 1.
    tight.maxDepth = size == 0 ? 1 : 1 + data[0] % 8;
    tight.maxItems = size == 0 ? 1 : 1 + std::size_t{data[size - 1]} % 64;
    checkDocument(RtfReader::read(bytes, tight), tight.maxItems);
    return 0;
}
