/*
 * Turns group state into a format and code page, and gathers characters until a change of format
 * or destination sends them on as one run. Call invalidate after a state change and refresh before
 * append, since flush gives all the gathered text the format held then.
 */
#include "TextOutput.h"

#include "text/Utf8.h"

namespace tb::rtf {

void TextOutput::refresh(const GroupState& state, int codePage, std::int32_t defaultFont) {
    if (!dirty_) {
        return;
    }
    dirty_ = false;
    const CharState& s = state.chars;
    std::int32_t number = s.font >= 0 ? s.font : defaultFont;
    // A list level's own font, if it has one, outranks the group's.
    if (state.dest == Destination::ListLevelText) {
        const std::int32_t font = lists_.font(state.listLevel);
        number = font >= 0 ? font : number;
    }
    CharFormat f;
    int page = 0;
    if (const FontTable::Entry* entry = fonts_.find(number)) {
        f.font = entry->index;
        page = entry->codePage;
    }
    if (state.dest == Destination::FontTable) {
        page = fonts_.namePage();
    }
    f.halfPoints = s.halfPoints;
    f.bold = s.bold;
    f.italic = s.italic;
    f.underline = s.underline;
    f.strike = s.strike;
    f.allCaps = s.allCaps;
    f.smallCaps = s.smallCaps;
    f.emboss = s.emboss;
    f.engrave = s.engrave;
    f.position = s.position;
    f.colour = colours_.at(s.colour);
    f.background = colours_.at(s.background);
    f.link = state.link;
    page_ = CodePage::get(page != 0 ? page : codePage);
    // Flush comes before the assignments, or old text would go out under the new format. A new
    // code page alone ends no run.
    if (f != format_ || state.dest != dest_) {
        flush();
        format_ = f;
        dest_ = state.dest;
    }
}

void TextOutput::append(char32_t c) {
    appendUtf8(text_, c);
}

void TextOutput::flush() {
    if (text_.empty()) {
        return;
    }
    if (dest_ == Destination::Marker) {
        builder_->marker(text_, format_);
    } else {
        builder_->text(text_, format_);
    }
    text_.clear();
}

} // namespace tb::rtf
