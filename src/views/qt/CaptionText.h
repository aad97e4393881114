#pragma once

#include <QString>
#include <string>

namespace tb {

// A caption as Qt draws it with Qt::TextShowMnemonic: "&" still marks the access key ("&&" one
// "&"), and each line break (CR LF, or a lone CR or LF) is a "\n".
QString captionForDrawing(const std::string& caption);

// What a screen reader says for a caption: the markers gone, line breaks read as blanks.
QString captionAsPlainText(const std::string& caption);

} // namespace tb
