#pragma once

#include "StyledDocument.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace tb::rtf {

// One cell of a row definition (\cellx and the merge words before it).
struct CellDefinition {
    std::int32_t right = 0;
    CellMerge horizontalMerge = CellMerge::None;
    CellMerge verticalMerge = CellMerge::None;
};

// How many paragraphs, runs, cells, rows and tables a document may hold; builders that fill
// parts of one document share it.
struct ItemBudget {
    std::size_t max;
    std::size_t used = 0;
};

// Collects text into paragraphs, and paragraphs into table cells at the nesting level the
// reader names (0 for the body, 1 for a table, 2 for a table inside one of its cells...).
class DocumentBuilder {
public:
    // Past the budget the document is cut off.
    DocumentBuilder(StyledDocument& document, ItemBudget& budget)
        : document_(document), budget_(budget) {}

    void text(std::string_view utf8, const CharFormat& format) { append(runs_, utf8, format); }
    void marker(std::string_view utf8, const CharFormat& format) { append(marker_, utf8, format); }
    void picture(std::int32_t index, const CharFormat& format);

    void endParagraph(const ParagraphFormat& format, int level);
    void endCell(const ParagraphFormat& format, int level);
    // Text since the last \cell becomes the row's last cell.
    void endRow(const ParagraphFormat& format, int level, std::int32_t left,
                const std::vector<CellDefinition>& cells);
    // Ends the document: a last paragraph without its \par is kept when it has anything in it.
    void finish(const ParagraphFormat& format, int level);

    bool full() const { return budget_.used >= budget_.max; }
    bool hasMarker() const { return !marker_.empty(); }

private:
    struct OpenTable {
        Table table;
        TableRow row;
        TableCell cell;
    };

    void append(std::vector<Run>& runs, std::string_view utf8, const CharFormat& format);
    void count();
    bool pending() const { return !runs_.empty() || !marker_.empty(); }
    Paragraph takeParagraph(const ParagraphFormat& format);
    std::vector<Block>& blocksAt(int level);
    void openTo(int level);
    void closeTable();
    void closeCell(OpenTable& open);

    StyledDocument& document_;
    std::vector<Run> runs_;
    std::vector<Run> marker_;
    std::vector<OpenTable> open_; // open_[k] is the table at nesting level k + 1
    ItemBudget& budget_;
};

} // namespace tb::rtf
