#pragma once

#include "richtext/StyledDocument.h"
#include "system/Reporter.h"

#include <string>
#include <string_view>
#include <vector>

namespace tb::win32 {

// What RichEdit is given for a page of the rich-text box. An RTF file is read by the program's
// own reader (so that both systems read a disc's notes alike) and written out again as plain
// RTF that RichEdit reads quickly: within the page bounds that every view keeps (paragraphs
// bounded as shownPlainText bounds a line), and with the
// page's own budget of decoded pixels for its pictures (a picture past it is left out, with a
// report). RichEdit's own reader never sees the disc's bytes, so no file can hold it up.
std::string richEditRtf(const rtf::StyledDocument& document, const Reporter& report);

// Plain text as shown: its lines (paragraphs), each bounded as a paragraph of the page is (a
// zero-width space after 256 characters without a blank, "…" after 10,000, and the page "…"
// after 1,000,000), joined by CR LF.
std::wstring shownPlainText(const std::vector<std::string>& lines);

// Text in UTF-8 as RTF writes it: backslashes, braces and the characters beyond ASCII escaped,
// "\n" a line break, "\t" a tab, other control characters left out.
std::string rtfText(std::string_view utf8);

} // namespace tb::win32
