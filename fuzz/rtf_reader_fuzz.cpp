// RTF bytes to a styled document, with the default limits and with tight ones: any input gives
// a document that holds together, within the limits, and both dumps of it.
#include "FuzzCheck.h"
#include "platform/richtext/DocumentDump.h"
#include "platform/richtext/RtfReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace tb::rtf;

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t n = 0;
        char32_t c = 0;
        if (b < 0x80) {
            n = 1;
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            n = 2;
            c = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            n = 3;
            c = b & 0x0F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            n = 4;
            c = b & 0x07;
        } else {
            return false;
        }
        if (i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            const auto t = static_cast<unsigned char>(s[i + k]);
            if ((t & 0xC0) != 0x80) {
                return false;
            }
            c = (c << 6) | (t & 0x3F);
        }
        if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
            (c >= 0xD800 && c <= 0xDFFF)) {
            return false;
        }
        i += n;
    }
    return true;
}

struct Count {
    std::size_t items = 0;
    int depth = 0;
};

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
                FUZZ_CHECK(validUtf8(run.text));
                FUZZ_CHECK(run.picture >= 0 ? run.text.empty() : !run.text.empty());
                FUZZ_CHECK(run.picture < static_cast<std::int32_t>(doc.pictures.size()));
                FUZZ_CHECK(run.format.font < static_cast<std::int32_t>(doc.fonts.size()));
                FUZZ_CHECK(run.format.link < static_cast<std::int32_t>(doc.links.size()));
                FUZZ_CHECK(run.format.halfPoints >= 1 && run.format.halfPoints <= 3276);
            }
        } else {
            const Table* t = block.table();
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
        FUZZ_CHECK(validUtf8(font.name));
    }
    for (const std::string& link : doc.links) {
        FUZZ_CHECK(!link.empty() && validUtf8(link));
    }
    FUZZ_CHECK(validUtf8(dumpText(doc)));
    FUZZ_CHECK(validUtf8(dumpRuns(doc)));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkDocument(RtfReader::read(bytes), ReadLimits{}.maxItems);
    ReadLimits tight;
    tight.maxDepth = size == 0 ? 1 : 1 + data[0] % 8;
    tight.maxItems = size == 0 ? 1 : 1 + std::size_t{data[size - 1]} % 64;
    checkDocument(RtfReader::read(bytes, tight), tight.maxItems);
    return 0;
}
