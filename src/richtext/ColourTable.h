#pragma once

#include "ControlWords.h"
#include "StyledDocument.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tb::rtf {

// The colours of \colortbl, by their index; an entry with no colour words is "auto".
class ColourTable {
public:
    // \colortbl starts the table afresh.
    void begin();
    // \red, \green or \blue; false for any other word.
    bool word(Word w, std::int32_t param);
    // ';' ends an entry.
    void endEntry();
    // The table's group closes: a last entry without its ';' counts when it named a channel.
    void close();

    std::optional<Rgb> at(std::int32_t index) const;

private:
    std::vector<std::optional<Rgb>> colours_;
    Rgb pending_;
    bool any_ = false;
};

} // namespace tb::rtf
