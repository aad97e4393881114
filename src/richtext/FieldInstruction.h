#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb::rtf {

// What the reader takes from a field's instruction (\fldinst); other fields show only their
// result.

// The target of a HYPERLINK field: its address, "#name" for \l, or empty.
std::string hyperlinkTarget(std::string_view instruction);

// SYMBOL code [\f "font"] [\s points] [\u]: one character, shown when the field has no result.
struct SymbolField {
    std::uint32_t code = 0;
    bool unicode = false;
    std::string font;
    int halfPoints = 0;
};

std::optional<SymbolField> symbolField(std::string_view instruction);

} // namespace tb::rtf
