#pragma once

#include "StyledDocument.h"

#include <cstddef>
#include <string_view>

namespace tb::rtf {

// A text file as a document of unformatted paragraphs, one a line as plainTextLines gives them,
// so that the document shows what a plain-text view of the same bytes shows.
StyledDocument readPlainText(std::string_view input, std::size_t maxItems);

} // namespace tb::rtf
