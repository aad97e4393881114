#pragma once

#include <cstdint>

// Where tiles and the window's fixed controls go, in twips.
namespace tb::geometry {

inline constexpr int ColumnPitch = 2040;
inline constexpr int RowPitch = 1920;
inline constexpr int CoverLeft = 240; // within the cell
inline constexpr int CoverTop = 360;
inline constexpr int CaptionLeft = 120;
inline constexpr int CaptionTop = 1830;
inline constexpr int WindowHeightBase = 2715; // one row of tiles with the window's frame
inline constexpr int HelpFromRight = 400;
inline constexpr int CornerLabelFromBottom = 555;
inline constexpr int KeyBoxFromBottom = 675;
inline constexpr int ShortBoxHeight = 2200;
inline constexpr int ShortBoxMaxLastRow = 2;
inline constexpr int BoxWidthFromWindow = 120;
inline constexpr int BoxMaxWidth = 6000;
inline constexpr int BoxWrapInset = 360;
inline constexpr int StyledCaptionHeight = 450;
// The columns a grid can have: a catalogue asking for others gets the column rule's. More
// than 16 would make the window wider than a 16-bit width holds.
inline constexpr int MinColumns = 2;
inline constexpr int MaxColumns = 16;
static_assert(MaxColumns * ColumnPitch <= INT16_MAX && (MaxColumns + 1) * ColumnPitch > INT16_MAX);

std::int16_t windowWidth(std::int16_t cols);
std::int16_t windowHeight(std::int16_t lastRow);
std::int16_t coverLeft(std::int16_t col);
std::int16_t coverTop(std::int16_t row);
std::int16_t captionLeft(std::int16_t col);
std::int16_t captionTop(std::int16_t row);

} // namespace tb::geometry
