#pragma once

#include <string>
#include <vector>

namespace tb::make {

// Lines of text with CR LF after each, as a disc's text file: in Windows-1252 when every
// character has a byte there, else in UTF-8 without a byte-order mark (which an old reader
// would show in the first line). Whichever is written, the menu reads the same text back.
std::string textFileBytes(const std::vector<std::string>& lines);

} // namespace tb::make
