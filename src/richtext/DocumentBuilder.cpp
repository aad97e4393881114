/*
 * Assembles runs into paragraphs, cells, rows and tables, nested to any level the caller names.
 * Text gathers in runs_ until a paragraph or cell ends and takes it. Level 0 is the document
 * itself and level n is open_[n - 1], so each ending call first opens or closes tables to reach
 * its level. finish has to come last, as it moves the tables still open into the document.
 */
#include "DocumentBuilder.h"

#include <algorithm>
#include <utility>

namespace tb::rtf {

void DocumentBuilder::count() {
    if (++budget_.used >= budget_.max) {
        document_.truncated = true;
    }
}

void DocumentBuilder::append(std::vector<Run>& runs, std::string_view utf8,
                             const CharFormat& format) {
    if (utf8.empty()) {
        return;
    }
    // Text joins the last run only when the format is equal and that run is no picture, so a new
    // run is counted just where something changes.
    if (!runs.empty() && runs.back().picture < 0 && runs.back().format == format) {
        runs.back().text += utf8;
        return;
    }
    count();
    runs.push_back(Run{std::string(utf8), format, -1});
}

void DocumentBuilder::picture(std::int32_t index, const CharFormat& format) {
    count();
    runs_.push_back(Run{{}, format, index});
}

Paragraph DocumentBuilder::takeParagraph(const ParagraphFormat& format) {
    count();
    Paragraph paragraph;
    paragraph.format = format;
    // Taken before the move below, which leaves the size of marker_ unspecified. The marker's runs
    // come first, so this number tells where the text begins.
    paragraph.markerRuns = static_cast<std::uint32_t>(marker_.size());
    paragraph.runs = std::move(marker_);
    paragraph.runs.insert(paragraph.runs.end(), std::make_move_iterator(runs_.begin()),
                          std::make_move_iterator(runs_.end()));
    marker_.clear();
    runs_.clear();
    return paragraph;
}

std::vector<Block>& DocumentBuilder::blocksAt(int level) {
    return level == 0 ? document_.blocks : open_[static_cast<std::size_t>(level) - 1].cell.blocks;
}

void DocumentBuilder::closeCell(OpenTable& open) {
    count();
    open.row.cells.push_back(std::move(open.cell));
    open.cell = TableCell{};
}

void DocumentBuilder::closeTable() {
    // Popped before the table is stored, so that open_.size() already names the enclosing level: a
    // level 2 table lands in the open cell of level 1.
    OpenTable open = std::move(open_.back());
    open_.pop_back();
    if (!open.cell.blocks.empty()) {
        closeCell(open);
    }
    if (!open.row.cells.empty()) {
        count();
        open.table.rows.push_back(std::move(open.row));
    }
    if (open.table.rows.empty()) {
        return;
    }
    count();
    blocksAt(static_cast<int>(open_.size())).push_back(Block{std::move(open.table)});
}

void DocumentBuilder::openTo(int level) {
    while (static_cast<int>(open_.size()) > level) {
        closeTable();
    }
    while (static_cast<int>(open_.size()) < level) {
        open_.emplace_back();
    }
}

void DocumentBuilder::endParagraph(const ParagraphFormat& format, int level) {
    openTo(level);
    blocksAt(level).push_back(Block{takeParagraph(format)});
}

void DocumentBuilder::endCell(const ParagraphFormat& format, int level) {
    level = std::max(level, 1);
    openTo(level);
    OpenTable& open = open_.back();
    open.cell.blocks.push_back(Block{takeParagraph(format)});
    closeCell(open);
}

void DocumentBuilder::endRow(const ParagraphFormat& format, int level, std::int32_t left,
                             const std::vector<CellDefinition>& cells) {
    level = std::max(level, 1);
    if (static_cast<int>(open_.size()) < level && !pending()) {
        return;
    }
    if (pending()) {
        endCell(format, level);
    }
    openTo(level);
    OpenTable& open = open_.back();
    if (!open.cell.blocks.empty()) {
        closeCell(open);
    }
    if (open.row.cells.empty()) {
        return;
    }
    // Definitions give right edges, so each width is the distance from the edge before. With left
    // 100 and edges 2000 and 5000 the widths are 1900 and 3000; an edge that runs backwards gives
    // 0.
    std::int32_t edge = left;
    for (std::size_t i = 0; i < open.row.cells.size() && i < cells.size(); ++i) {
        TableCell& cell = open.row.cells[i];
        cell.width = std::max(0, cells[i].right - edge);
        cell.horizontalMerge = cells[i].horizontalMerge;
        cell.verticalMerge = cells[i].verticalMerge;
        edge = cells[i].right;
    }
    count();
    open.table.rows.push_back(std::move(open.row));
    open.row = TableRow{};
}

void DocumentBuilder::finish(const ParagraphFormat& format, int level) {
    if (pending()) {
        endParagraph(format, level);
    }
    openTo(0);
}

} // namespace tb::rtf
