#pragma once

#include "ColourTable.h"
#include "ControlWords.h"
#include "FontTable.h"
#include "StyledDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb::rtf {

// The list definitions of old-style lists (\pn groups), and the marker a paragraph of a
// bulleted one shows when the file gives none of its own.
class OldStyleLists {
public:
    // What a word inside a \pn group did.
    enum class Effect : std::uint8_t { None, Applied, TextBefore, TextAfter };

    // A \pn group opens: the index of its definition, -1 past the bound (the group is then
    // read as a plain one).
    std::int32_t add();
    Effect word(std::int32_t level, Word w, std::int32_t param, bool hasParam);
    // A character of \pntxtb (after false) or \pntxta (after true).
    void text(std::int32_t level, bool after, char32_t c);
    // The font number the definition names, -1 for none.
    std::int32_t font(std::int32_t level) const;
    // The marker of a paragraph in the list, formatted from the text around it, or nothing
    // when the definition is not a bullet's.
    std::optional<Run> marker(std::int32_t level, const CharFormat& around, const FontTable& fonts,
                              const ColourTable& colours) const;

private:
    struct Level {
        bool bullet = false;
        std::int32_t font = -1;
        std::uint16_t halfPoints = 0;
        std::int32_t colour = -1;
        bool bold = false;
        bool italic = false;
        std::string before;
        std::string after;
    };

    Level& at(std::int32_t level) { return levels_[static_cast<std::size_t>(level)]; }
    const Level& at(std::int32_t level) const { return levels_[static_cast<std::size_t>(level)]; }

    std::vector<Level> levels_;
};

} // namespace tb::rtf
