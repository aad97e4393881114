#pragma once

#include "StyledDocument.h"

#include <string>

namespace tb::rtf {

// The two forms in which tunebank-rtf shows a document, for tests and bug reports.

// The text: every paragraph ends in a line feed, and so does every row of a table, with a tab
// between its cells. The paragraphs (and nested rows) of a cell are lines of their own.
std::string dumpText(const StyledDocument& document);

// One JSON object a paragraph, table cells' paragraphs in reading order:
// {"align":...,"runs":[{"text","bold","italic","underline","strike","size","font","color",
// "background"}]}. Pictures are left out.
std::string dumpRuns(const StyledDocument& document);

} // namespace tb::rtf
