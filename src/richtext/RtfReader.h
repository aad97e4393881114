#pragma once

#include "StyledDocument.h"

#include <cstddef>
#include <string_view>

namespace tb::rtf {

// Bounds that keep memory in step with the input whatever it repeats. Past them the document
// is cut off and marked truncated.
struct ReadLimits {
    // Groups nested deeper are read with the state of the deepest kept one: their text stays,
    // their formatting ends with them.
    int maxDepth = 256;
    std::size_t maxItems = std::size_t{1} << 22; // paragraphs, runs and table parts together
};

// Reads an RTF file into a styled document; a file that is not RTF (no "{\rtf" at its start)
// is read as plain text. Any input gives a document: what the reader cannot make sense of is
// dropped, never guessed at, and what came before it stays. Time is linear in the input.
class RtfReader {
public:
    static bool isRtf(std::string_view input);
    static StyledDocument read(std::string_view input, const ReadLimits& limits = {});
};

} // namespace tb::rtf
