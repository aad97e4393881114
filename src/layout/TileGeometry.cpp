/*
 * Turns grid indices into twips: index times pitch plus an offset, narrowed through clamp16.
 */
#include "TileGeometry.h"

#include "text/Numbers.h"

namespace tb::geometry {

std::int16_t windowWidth(std::int16_t cols) {
    return clamp16(static_cast<long long>(cols) * ColumnPitch);
}

// lastRow counts from zero, so the base already includes the first row: 0 gives 2715 and 2 gives
// 6555.
std::int16_t windowHeight(std::int16_t lastRow) {
    return clamp16(static_cast<long long>(lastRow) * RowPitch + WindowHeightBase);
}

std::int16_t coverLeft(std::int16_t col) {
    return clamp16(col * ColumnPitch + CoverLeft);
}
std::int16_t coverTop(std::int16_t row) {
    return clamp16(row * RowPitch + CoverTop);
}
std::int16_t captionLeft(std::int16_t col) {
    return clamp16(col * ColumnPitch + CaptionLeft);
}
std::int16_t captionTop(std::int16_t row) {
    return clamp16(row * RowPitch + CaptionTop);
}

} // namespace tb::geometry
