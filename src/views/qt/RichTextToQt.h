#pragma once

#include "richtext/StyledDocument.h"
#include "system/Reporter.h"

#include <string_view>

class QTextDocument;
class QTextEdit;

namespace tb {

// Replaces the content of target with the styled document: fonts, sizes, colours, paragraph
// alignment, indents and spacing, tables as QTextTable, pictures as image resources at their
// goal size, and hyperlinks as anchors (the box shows them; it does not follow them). The
// pictures of one document are decoded under one budget; those past it, or beyond the picture
// limits' other checks, show as empty frames, and report gets one line that says so
// (standard error when none is given).
void fillTextDocument(QTextDocument& target, const rtf::StyledDocument& source,
                      Reporter report = {});

// What the rich-text box shows of an RTF file's bytes; bytes that are not RTF are shown as
// showPlainText shows them, so that a note looks the same whatever its file's extension.
void showRichText(QTextEdit& edit, std::string_view bytes);

// What the rich-text box shows of a plain-text file's bytes: its lines (plainTextLines) in the
// box's own font.
void showPlainText(QTextEdit& edit, std::string_view bytes);

} // namespace tb
