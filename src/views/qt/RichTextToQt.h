#pragma once

#include "richtext/StyledDocument.h"

#include <string_view>

class QTextDocument;
class QTextEdit;

namespace tb {

// Replaces the content of target with the styled document: fonts, sizes, colours, paragraph
// alignment, indents and spacing, tables as QTextTable, pictures as image resources at their
// goal size, and hyperlinks as anchors (the box shows them; it does not follow them).
void fillTextDocument(QTextDocument& target, const rtf::StyledDocument& source);

// What the rich-text box shows of an RTF file's bytes (read as plain text when not RTF).
void showRichText(QTextEdit& edit, std::string_view bytes);

} // namespace tb
