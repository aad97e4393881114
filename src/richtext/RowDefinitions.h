#pragma once

#include "ControlWords.h"
#include "DocumentBuilder.h"

#include <cstdint>
#include <vector>

namespace tb::rtf {

// A table row's definition: where it starts and where each of its cells ends.
struct RowDefinition {
    std::int32_t left = 0;
    std::vector<CellDefinition> cells;
    CellMerge horizontal = CellMerge::None; // merge words waiting for their \cellx
    CellMerge vertical = CellMerge::None;
};

// The row definitions (\trowd, \trleft, \cellx and the merge words) of each table nesting
// level: level 1 for the body's tables, 2 and on for those \nesttableprops defines.
class RowDefinitions {
public:
    // A definition word; false for any other. nested: inside \nesttableprops, at nesting.
    bool word(Word w, std::int32_t param, bool nested, int nesting);
    // The definition for rows at level; an empty one when the file gave none.
    const RowDefinition& at(int level) const;

private:
    RowDefinition& definition(bool nested, int nesting);

    std::vector<RowDefinition> rows_;
};

} // namespace tb::rtf
