#pragma once

#include <QString>
#include <string_view>

namespace tb {

// The text of a rich-text file with every control word, table and picture removed: what the
// box shows of an ".RTF" file when no RTF reader is built in. Bytes that do not start as rich
// text are decoded as a plain text file.
QString rtfPlainText(std::string_view rtf);

} // namespace tb
