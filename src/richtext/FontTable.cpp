/*
 * Reads font entries one at a time into pending_ and files each by number and by name. word starts
 * an entry and sets its properties, nameCharacter collects the name, and commit stores the result
 * and clears pending_, so a second commit for the same entry does nothing. find then looks fonts
 * up by number, and named by name, adding those it does not know.
 */
#include "FontTable.h"

#include "Ascii.h"
#include "Bounds.h"
#include "CodePage.h"
#include "text/Utf8.h"

namespace tb::rtf {

// word() finds the family by its distance from FontFamilyNil. Only the distance to the last one is
// checked here, so the order in between has to be kept by hand.
static_assert(static_cast<int>(Word::FontFamilyBidi) - static_cast<int>(Word::FontFamilyNil) ==
                  static_cast<int>(FontFamily::Bidi),
              "the family words follow FontFamily's order");

bool FontTable::word(Word w, std::int32_t param) {
    if (w >= Word::FontFamilyNil && w <= Word::FontFamilyBidi) {
        pending_.family =
            static_cast<FontFamily>(static_cast<int>(w) - static_cast<int>(Word::FontFamilyNil));
        return true;
    }
    switch (w) {
    case Word::Font:
        // An entry that lacks its ';' is stored when the next one starts; one that has no name yet
        // is dropped.
        if (pending_.active && !pending_.name.empty()) {
            commit();
        }
        pending_ = Pending{};
        pending_.active = true;
        pending_.number = param;
        return true;
    case Word::FontCharset:
        pending_.charset = param;
        return true;
    case Word::FontCodePage:
        pending_.codePage = param;
        return true;
    default:
        return false;
    }
}

void FontTable::nameCharacter(char32_t c) {
    if (c == ';') {
        commit();
    } else if (pending_.active && pending_.name.size() < MaxFontName) {
        appendUtf8(pending_.name, c);
    }
}

int FontTable::pendingCodePage() const {
    // A code page stated outright wins over the charset, provided it is a known one.
    const int named = CodePage::canonical(pending_.codePage);
    if (CodePage::known(named)) {
        return named;
    }
    const std::string_view name = trimBlanks(pending_.name);
    int page = CodePage::forCharset(pending_.charset);
    // Some writers leave out the charset of the symbol fonts everybody has.
    if (pending_.charset < 0 && CodePage::forSymbolFont(name) != 0) {
        page = CodePage::Symbol;
    }
    if (page == CodePage::Symbol) {
        return CodePage::forSymbolFont(name) == CodePage::Symbol ? CodePage::Symbol
                                                                 : CodePage::Dingbats;
    }
    return page;
}

int FontTable::namePage() const {
    const int page = pending_.active ? pendingCodePage() : 0;
    return page == CodePage::Symbol || page == CodePage::Dingbats ? 0 : page;
}

void FontTable::commit() {
    if (!pending_.active) {
        return;
    }
    const int page = pendingCodePage();
    const std::string name(trimBlanks(pending_.name));
    const Font font{name, pending_.family, page == CodePage::Symbol || page == CodePage::Dingbats};
    auto known = byName_.find(name);
    // Numbers with the same name and properties share one font. When the family or the symbol flag
    // differs, a new font is added and the name leads to it, while earlier numbers keep their old
    // index.
    if (known == byName_.end() || fonts_[static_cast<std::size_t>(known->second.index)] != font) {
        if (fonts_.size() >= MaxFonts) {
            pending_ = Pending{};
            return;
        }
        fonts_.push_back(font);
        const Entry entry{static_cast<std::int32_t>(fonts_.size() - 1), page};
        known = byName_.insert_or_assign(name, entry).first;
    }
    // The page is this entry's own, so two numbers may share a font and still read their bytes in
    // different pages.
    byNumber_[pending_.number] = Entry{known->second.index, page};
    pending_ = Pending{};
}

const FontTable::Entry* FontTable::find(std::int32_t number) const {
    const auto found = byNumber_.find(number);
    return found == byNumber_.end() ? nullptr : &found->second;
}

FontTable::Entry FontTable::named(const std::string& name) {
    auto found = byName_.find(name);
    if (found == byName_.end()) {
        if (fonts_.size() >= MaxFonts) {
            // With the list full there is no font to give, but the page still lets the caller
            // decode the character.
            return Entry{-1, CodePage::forSymbolFont(name)};
        }
        const int page = CodePage::forSymbolFont(name);
        fonts_.push_back(Font{name, FontFamily::Nil, page != 0});
        const Entry entry{static_cast<std::int32_t>(fonts_.size() - 1), page};
        found = byName_.emplace(name, entry).first;
    }
    return found->second;
}

} // namespace tb::rtf
