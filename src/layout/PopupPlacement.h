#pragma once

#include <cstdint>

// Where the song list and the rich-text box open beside a tile, from the window's size at the
// moment of the event. W, H are the window's outer size; w, h the popup's size as read back.
namespace tb::placement {

// The song list extends right of the tile's column while the tile lies left of the middle.
std::int16_t songListLeft(double W, std::int16_t tileCol);
// Below the tile's row while the row lies above the middle, else above it.
std::int16_t songListTop(double H, std::int16_t tileRow, double h);

// The notes box: its columns spread evenly from the left edge to 120 twips short of the right.
std::int16_t infoLeft(double W, double w, std::int16_t cols, std::int16_t tileCol);
std::int16_t infoTop(double H, std::int16_t tileRow, double h);

// The help page: its right edge 150 twips short of the window's, never past the left edge.
std::int16_t helpLeft(double W, double w);
inline constexpr int HelpTop = 300;

} // namespace tb::placement
