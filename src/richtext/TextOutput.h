#pragma once

#include "CodePage.h"
#include "ColourTable.h"
#include "DocumentBuilder.h"
#include "FontTable.h"
#include "GroupState.h"
#include "OldStyleLists.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tb::rtf {

// Text on its way into the document: characters gathered under one format and destination,
// handed to the builder as one run when either changes. The format and the code page the
// group's bytes are in follow the group's state; refresh brings them up to it when the state
// may have changed.
class TextOutput {
public:
    TextOutput(DocumentBuilder& builder, const FontTable& fonts, const ColourTable& colours,
               const OldStyleLists& lists)
        : builder_(&builder), fonts_(fonts), colours_(colours), lists_(lists) {}

    // Where the runs go from now on (text gathered so far is flushed first).
    void setBuilder(DocumentBuilder& builder) {
        flush();
        builder_ = &builder;
    }

    // The group's state or a table changed: the next refresh looks again.
    void invalidate() { dirty_ = true; }
    // codePage is the document's; defaultFont its \deff.
    void refresh(const GroupState& state, int codePage, std::int32_t defaultFont);

    const CharFormat& format() const { return format_; }
    const CodePage& page() const { return page_; }

    void append(std::string_view utf8) { text_.append(utf8); }
    void append(char32_t c);
    // Hands the text gathered so far to the builder.
    void flush();

private:
    DocumentBuilder* builder_;
    const FontTable& fonts_;
    const ColourTable& colours_;
    const OldStyleLists& lists_;

    bool dirty_ = true;
    CharFormat format_;
    CodePage page_ = CodePage::get(1252);
    Destination dest_ = Destination::Body;
    std::string text_;
};

} // namespace tb::rtf
