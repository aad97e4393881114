#pragma once

#include "FontTable.h"
#include "StyledDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb::rtf {

// The fields of a document (\field): their instructions, whether their results showed
// anything, and the links and characters they stand for.
class Fields {
public:
    // A \field group opens: its index, -1 past the bound (the group is then read as a plain one).
    std::int32_t open();
    void addToInstruction(std::int32_t field, char32_t c);
    // Something of the field's result was shown.
    void markShown(std::int32_t field);
    // The index in links of the target of a HYPERLINK field, -1 for other fields; the target
    // is added the first time it is asked for.
    std::int32_t link(std::int32_t field, std::vector<std::string>& links);
    // What a SYMBOL field whose result showed nothing stands for: its character, in the font
    // and size it names, else formatted as the text around it.
    std::optional<Run> symbol(std::int32_t field, const CharFormat& around, FontTable& fonts,
                              int codePage) const;

private:
    struct Field {
        std::string instruction;
        std::int32_t link = -2; // not yet looked at
        bool shown = false;
    };

    std::vector<Field> fields_;
};

} // namespace tb::rtf
