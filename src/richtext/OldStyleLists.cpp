/*
 * Collects old-style list definitions and builds the marker of a bulleted item from them. add
 * gives out an index, and word sets the properties of that level. For the two text words it
 * changes nothing and reports the side, which text then takes as its after flag. marker joins both
 * sides into one run.
 */
#include "OldStyleLists.h"

#include "Bounds.h"
#include "text/Utf8.h"

#include <algorithm>

namespace tb::rtf {

std::int32_t OldStyleLists::add() {
    if (levels_.size() >= MaxListLevels) {
        return -1;
    }
    levels_.emplace_back();
    return static_cast<std::int32_t>(levels_.size() - 1);
}

OldStyleLists::Effect OldStyleLists::word(std::int32_t level, Word w, std::int32_t param,
                                          bool hasParam) {
    Level& l = at(level);
    switch (w) {
    case Word::ListBullet:
        l.bullet = true;
        return Effect::Applied;
    case Word::ListFont:
        l.font = std::max(param, 0);
        return Effect::Applied;
    case Word::ListFontSize:
        // 0 means that no size is set, and marker then keeps the size of the text around it.
        l.halfPoints = static_cast<std::uint16_t>(std::clamp(param, 0, 3276));
        return Effect::Applied;
    case Word::ListColour:
        l.colour = std::max(param, 0);
        return Effect::Applied;
    case Word::ListBold:
    case Word::ListItalic:
        (w == Word::ListBold ? l.bold : l.italic) = !hasParam || param != 0;
        return Effect::Applied;
    case Word::ListLevelBefore:
        return Effect::TextBefore;
    case Word::ListLevelAfter:
        return Effect::TextAfter;
    default:
        return Effect::None;
    }
}

void OldStyleLists::text(std::int32_t level, bool after, char32_t c) {
    std::string& text = after ? at(level).after : at(level).before;
    if (text.size() < MaxListText) {
        appendUtf8(text, c);
    }
}

std::int32_t OldStyleLists::font(std::int32_t level) const {
    return at(level).font;
}

std::optional<Run> OldStyleLists::marker(std::int32_t level, const CharFormat& around,
                                         const FontTable& fonts, const ColourTable& colours) const {
    const Level& l = at(level);
    // A level that never had ListBullet gives no marker, whatever its text, and neither does a
    // bullet without text.
    if (!l.bullet || (l.before.empty() && l.after.empty())) {
        return std::nullopt;
    }
    Run run;
    run.text = l.before + l.after + "\t";
    run.format = around;
    if (l.font >= 0) {
        const FontTable::Entry* entry = fonts.find(l.font);
        // A number the font table lacks gives no font, not the one of the text around.
        run.format.font = entry != nullptr ? entry->index : -1;
    }
    if (l.halfPoints > 0) {
        run.format.halfPoints = l.halfPoints;
    }
    if (l.colour >= 0) {
        run.format.colour = colours.at(l.colour);
    }
    // Bold and italic come from the level even when it never set them, so a bold paragraph does
    // not make its marker bold. The marker is also kept out of a link that the text around it
    // belongs to.
    run.format.bold = l.bold;
    run.format.italic = l.italic;
    run.format.link = -1;
    return run;
}

} // namespace tb::rtf
