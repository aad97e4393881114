#pragma once

#include <cstddef>

namespace tb::rtf {

// Bounds on what a view lays out of one page of the rich-text box (album notes or the help
// page), the same in every view, so that no file can hold up the window: a longer paragraph
// ends in "…", and past the other bounds the page ends in a paragraph "…".
struct PageBounds {
    static constexpr std::size_t MaxParagraphCharacters = 100000;
    static constexpr int MaxParagraphs = 20000;
    static constexpr int MaxCells = 2000;
    // What the RTF reader reads of a page at most (ReadLimits::maxItems).
    static constexpr std::size_t MaxReadItems = std::size_t{1} << 20;
};

} // namespace tb::rtf
