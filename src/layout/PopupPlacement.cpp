/*
 * Computes popup positions in twips from the tile's row or column and the window's size. Both
 * vertical positions come from besideRow, so the two popups switch sides at the same row.
 */
#include "PopupPlacement.h"

#include "TileGeometry.h"
#include "text/Numbers.h"

#include <algorithm>

namespace tb::placement {
namespace {

constexpr int RowOffset = 180; // above the cover's top
constexpr int MiddleMargin = 300;
constexpr int AboveOverlap = 100;
constexpr int InfoRightMargin = 120;
constexpr int HelpRightMargin = 150;

// Below or above the row: the shared rule of both popups.
std::int16_t besideRow(double H, std::int16_t tileRow, double h) {
    // With H 6000 the limit is 2700. Row 0 has b = 180 and opens below at 2100; row 2 has b =
    // 4020, so a popup 2200 high opens above at 1920.
    const long long b = static_cast<long long>(tileRow) * geometry::RowPitch + RowOffset;
    if (H / 2 - MiddleMargin > static_cast<double>(b)) {
        return clamp16(b + geometry::RowPitch);
    }
    return clamp16(roundHalfEven(static_cast<double>(b) - h + AboveOverlap));
}

} // namespace

std::int16_t songListLeft(double W, std::int16_t tileCol) {
    const long long a =
        static_cast<long long>(tileCol) * geometry::ColumnPitch + geometry::CoverLeft;
    if (W / 2 > static_cast<double>(a)) {
        return clamp16(a - geometry::CoverLeft);
    }
    // With W 8160, column 1 has a = 2280 and gives 2040; column 3 has a = 6360 and gives 4560.
    return clamp16(a - geometry::ColumnPitch + geometry::CoverLeft);
}

std::int16_t songListTop(double H, std::int16_t tileRow, double h) {
    return besideRow(H, tileRow, h);
}

std::int16_t infoLeft(double W, double w, std::int16_t cols, std::int16_t tileCol) {
    const int divisor = cols - 1;
    if (divisor == 0) {
        return 0; // a single column starts at the left edge, as column 0 always does
    }
    // W 8160, w 6000 and 4 columns give steps of 680, so column 3 starts at 2040.
    const double spread = (W - w - InfoRightMargin) / divisor * tileCol;
    // A popup wider than the room left gives a negative spread, hence the floor of 0.
    return std::max<std::int16_t>(0, clamp16(roundHalfEven(spread)));
}

std::int16_t infoTop(double H, std::int16_t tileRow, double h) {
    return besideRow(H, tileRow, h);
}

std::int16_t helpLeft(double W, double w) {
    return std::max<std::int16_t>(0, clamp16(roundHalfEven(W - w - HelpRightMargin)));
}

} // namespace tb::placement
