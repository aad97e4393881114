/*
 * Applies formatting words to the state of the current group. applyFormatting offers each word to
 * charWord first, which writes to chars, and then tries the paragraph and table words itself.
 * Numbers are brought into range as they are stored, and a word that neither knows changes
 * nothing.
 */
#include "GroupState.h"

#include "Bounds.h"

#include <algorithm>
#include <iterator>

namespace tb::rtf {
namespace {

// The words that switch an attribute on, or off with a parameter of 0, in the order of Word.
constexpr bool CharState::*Toggles[] = {
    &CharState::bold,   &CharState::italic,  &CharState::underline, &CharState::strike,
    &CharState::hidden, &CharState::deleted, &CharState::allCaps,   &CharState::smallCaps,
    &CharState::emboss, &CharState::engrave,
};
// This checks the count only. The order matters as much, since the word's distance from Bold is
// the index: Italic is 1 and picks the second entry.
static_assert(std::size(Toggles) ==
              static_cast<std::size_t>(Word::Engrave) - static_cast<std::size_t>(Word::Bold) + 1);

bool charWord(CharState& s, Word w, std::int32_t param, bool hasParam) {
    if (w >= Word::Bold && w <= Word::Engrave) {
        s.*Toggles[static_cast<std::size_t>(w) - static_cast<std::size_t>(Word::Bold)] =
            !hasParam || param != 0;
        return true;
    }
    switch (w) {
    case Word::Plain:
        s = CharState{};
        return true;
    case Word::Font:
        // -1 stands for the default font, so a negative number becomes 0 and is not mistaken for
        // it.
        s.font = std::max(param, 0);
        return true;
    case Word::FontSize:
        // Zero or less goes back to 24, the 12 points a CharState starts with. The cap is applied
        // before the cast to 16 bits, which would wrap larger numbers.
        s.halfPoints = static_cast<std::uint16_t>(param > 0 ? std::min(param, 3276) : 24);
        return true;
    case Word::UnderlineNone:
        s.underline = false;
        return true;
    case Word::Super:
        s.position = VerticalPosition::Superscript;
        return true;
    case Word::Sub:
        s.position = VerticalPosition::Subscript;
        return true;
    case Word::NoSuperSub:
        s.position = VerticalPosition::Baseline;
        return true;
    case Word::Up:
        s.position = param != 0 ? VerticalPosition::Superscript : VerticalPosition::Baseline;
        return true;
    case Word::Down:
        s.position = param != 0 ? VerticalPosition::Subscript : VerticalPosition::Baseline;
        return true;
    case Word::Colour:
        s.colour = std::max(param, 0);
        return true;
    case Word::Background:
        // Unlike the text colour above, which keeps 0 as a number, 0 here means no background.
        s.background = param > 0 ? param : -1;
        return true;
    default:
        return false;
    }
}

} // namespace

int GroupState::level() const {
    // InTable after a TableLevel of 0 leaves nesting at 0, yet the paragraph is in a table, so the
    // level is at least 1.
    return inTable ? std::max<int>(1, nesting) : 0;
}

bool GroupState::applyFormatting(Word w, std::int32_t param, bool hasParam) {
    if (charWord(chars, w, param, hasParam)) {
        return true;
    }
    switch (w) {
    // Character formatting stays as it is. The paragraph leaves its table and list, so InTable and
    // TableLevel have to come after this word to have an effect.
    case Word::Pard:
        paragraph = ParagraphFormat{};
        listLevel = -1;
        inTable = false;
        nesting = 1;
        return true;
    case Word::AlignLeft:
        paragraph.alignment = Alignment::Left;
        return true;
    case Word::AlignCentre:
        paragraph.alignment = Alignment::Centre;
        return true;
    case Word::AlignRight:
        paragraph.alignment = Alignment::Right;
        return true;
    case Word::AlignJustify:
        paragraph.alignment = Alignment::Justify;
        return true;
    case Word::LeftIndent:
        paragraph.leftIndent = clampTwips(param);
        return true;
    case Word::RightIndent:
        paragraph.rightIndent = clampTwips(param);
        return true;
    case Word::FirstIndent:
        paragraph.firstIndent = clampTwips(param);
        return true;
    case Word::SpaceBefore:
        paragraph.spaceBefore = std::clamp(param, 0, MaxTwips);
        return true;
    case Word::SpaceAfter:
        paragraph.spaceAfter = std::clamp(param, 0, MaxTwips);
        return true;
    case Word::InTable:
        inTable = true;
        return true;
    case Word::TableLevel:
        // Clamped before the cast, which would turn 256 into 0. A positive level does not put the
        // paragraph into a table by itself: level() stays 0 until InTable is set.
        nesting = static_cast<std::uint8_t>(std::clamp(param, 0, MaxNesting));
        if (param <= 0) {
            inTable = false;
        }
        return true;
    default:
        return false;
    }
}

} // namespace tb::rtf
