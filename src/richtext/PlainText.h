#pragma once

#include "StyledDocument.h"

#include <cstddef>
#include <string_view>

namespace tb::rtf {

// A text file as a document of unformatted paragraphs, one per line. The bytes are UTF-16 when
// they start with its byte-order mark, UTF-8 when they are valid UTF-8, else Windows-1252.
StyledDocument readPlainText(std::string_view input, std::size_t maxItems);

} // namespace tb::rtf
