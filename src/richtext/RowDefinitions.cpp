/*
 * Keeps the latest row definition of each nesting level, built up word by word and looked up when
 * a row ends. A definition stays in force until the next \trowd at its level, so later rows can
 * reuse it.
 */
#include "RowDefinitions.h"

#include "Bounds.h"

#include <algorithm>

namespace tb::rtf {

RowDefinition& RowDefinitions::definition(bool nested, int nesting) {
    // A nested definition goes to level 2 at least: nesting 1 gives index 2, nesting 3 gives 3.
    // The reference returned lasts only until a deeper level makes rows_ grow.
    const std::size_t index = nested ? static_cast<std::size_t>(std::max(2, nesting)) : 1;
    if (rows_.size() <= index) {
        rows_.resize(index + 1);
    }
    return rows_[index];
}

bool RowDefinitions::word(Word w, std::int32_t param, bool nested, int nesting) {
    switch (w) {
    case Word::RowDefaults:
        definition(nested, nesting) = RowDefinition{};
        return true;
    case Word::RowLeft:
        definition(nested, nesting).left = clampTwips(param);
        return true;
    case Word::CellMergeFirst:
        definition(nested, nesting).horizontal = CellMerge::First;
        return true;
    case Word::CellMerge:
        definition(nested, nesting).horizontal = CellMerge::Continue;
        return true;
    case Word::CellVMergeFirst:
        definition(nested, nesting).vertical = CellMerge::First;
        return true;
    case Word::CellVMerge:
        definition(nested, nesting).vertical = CellMerge::Continue;
        return true;
    case Word::CellRight: {
        RowDefinition& row = definition(nested, nesting);
        if (row.cells.size() < MaxCellsPerRow) {
            row.cells.push_back(CellDefinition{clampTwips(param), row.horizontal, row.vertical});
        }
        // Merge words count for one cell: after \clmgf\cellx1000\cellx2000 only the first cell has
        // First. They are cleared even when the row is full and its cell is dropped.
        row.horizontal = CellMerge::None;
        row.vertical = CellMerge::None;
        return true;
    }
    default:
        return false;
    }
}

const RowDefinition& RowDefinitions::at(int level) const {
    static const RowDefinition None;
    return level >= 0 && static_cast<std::size_t>(level) < rows_.size()
               ? rows_[static_cast<std::size_t>(level)]
               : None;
}

} // namespace tb::rtf
