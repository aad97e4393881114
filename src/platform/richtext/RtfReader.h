#pragma once

#include "StyledDocument.h"

#include <string_view>

namespace tb::rtf {

// Reads an RTF file into a styled document; a file that is not RTF (no "{\rtf" at its start)
// is read as plain text. Any input gives a document: what follows a point the reader cannot
// make sense of is dropped, never guessed at. Time and memory are linear in the input.
class RtfReader {
public:
    // Groups nested deeper than this are read as part of the group at this depth.
    static constexpr int maxDepth = 256;

    static bool isRtf(std::string_view input);
    static StyledDocument read(std::string_view input);
};

} // namespace tb::rtf
