#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace tb::rtf {

// Limits on what any one part of a file can make the reader keep.
constexpr int MaxNesting = 64;               // table nesting levels (\itap)
constexpr std::int32_t MaxTwips = 31680 * 4; // lengths: four times the widest page
constexpr std::size_t MaxCellsPerRow = 1024;
constexpr std::size_t MaxFieldInstruction = 1 << 16; // bytes of a field's instruction
constexpr std::size_t MaxFontName = 256;             // bytes of a font's name
constexpr std::size_t MaxListText = 256; // bytes of the text around an old-style list's number
// Fields, old-style list definitions and fonts cost memory of their own; past these counts a
// file only repeats them, and further ones are read as plain groups.
constexpr std::size_t MaxFields = std::size_t{1} << 20;
constexpr std::size_t MaxListLevels = std::size_t{1} << 16;
constexpr std::size_t MaxFonts = std::size_t{1} << 16;

inline std::int32_t clampTwips(std::int32_t value) {
    return std::clamp(value, -MaxTwips, MaxTwips);
}

} // namespace tb::rtf
