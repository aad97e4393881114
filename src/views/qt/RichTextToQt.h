#pragma once

#include "richtext/StyledDocument.h"

#include <functional>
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

// Hands the edit a new document with the edit's own defaults, filled by fill, shown from its
// start: each document starts afresh, never in the look of the one shown before it.
void replaceDocument(QTextEdit& edit, const std::function<void(QTextDocument&)>& fill);

} // namespace tb
