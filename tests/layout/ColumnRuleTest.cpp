/*
 * Checks how many columns a number of album slots gets and how large the window then becomes. The
 * slot count becomes a last index, the column rule turns that into columns, and a division gives
 * the last row; width follows from the columns and height from the last row. A second test feeds
 * the size functions grids the rule would not choose, up to the 16-bit limit.
 */
#include "layout/ColumnRule.h"

#include "layout/TileGeometry.h"

#include <array>
#include <gtest/gtest.h>
#include <string>

namespace tb {
namespace {

struct Grid {
    int cols, rows, width, height;
};

// The column rule's table by slot count N, with rows and the window's outer size.
constexpr std::array<Grid, 25> ByCount = {{
    {3, 1, 6120, 2715},  {3, 1, 6120, 2715},  {3, 1, 6120, 2715},  {3, 1, 6120, 2715},  // 0-3
    {3, 2, 6120, 4635},  {3, 2, 6120, 4635},                                            // 4, 5
    {4, 2, 8160, 4635},  {4, 2, 8160, 4635},  {4, 2, 8160, 4635},                       // 6-8
    {4, 3, 8160, 6555},                                                                 // 9
    {5, 2, 10200, 4635},                                                                // 10
    {4, 3, 8160, 6555},  {4, 3, 8160, 6555},                                            // 11, 12
    {4, 4, 8160, 8475},                                                                 // 13
    {5, 3, 10200, 6555}, {5, 3, 10200, 6555},                                           // 14, 15
    {4, 4, 8160, 8475},                                                                 // 16
    {5, 4, 10200, 8475},                                                                // 17
    {6, 3, 12240, 6555},                                                                // 18
    {5, 4, 10200, 8475}, {5, 4, 10200, 8475},                                           // 19, 20
    {6, 4, 12240, 8475}, {6, 4, 12240, 8475}, {6, 4, 12240, 8475}, {6, 4, 12240, 8475}, // 21-24
}};

TEST(ColumnRuleTest, TableForEverySlotCount) {
    for (int n = 0; n <= 24; ++n) {
        SCOPED_TRACE("N = " + std::to_string(n));
        const Grid& g = ByCount[static_cast<std::size_t>(n)];
        // The rule takes the last index, not the count. N = 13 gives 12, 4 columns and last row 12
        // / 4 = 3, so 4 rows. N = 0 gives -1, which integer division turns into row 0, so an empty
        // menu keeps one row.
        const auto lastIdx = static_cast<std::int16_t>(n - 1);
        const std::int16_t cols = columnsFor(lastIdx);
        const auto lastRow = static_cast<std::int16_t>(lastIdx / cols);
        EXPECT_EQ(cols, g.cols);
        EXPECT_EQ(lastRow + 1, g.rows);
        EXPECT_EQ(geometry::windowWidth(cols), g.width);
        EXPECT_EQ(geometry::windowHeight(lastRow), g.height);
    }
}

TEST(ColumnRuleTest, RequestedGridsOutsideTheRule) {
    // 24 slots in 2 columns: 12 rows.
    EXPECT_EQ(geometry::windowWidth(2), 4080);
    // 23 / 2 is last row 11: 2715 for the first row and 11 * 1920 for the others make 23835.
    EXPECT_EQ(geometry::windowHeight(23 / 2), 23835);
    // 3 slots in 8 columns: one row.
    EXPECT_EQ(geometry::windowWidth(8), 16320);
    EXPECT_EQ(geometry::windowHeight(2 / 8), 2715);
    // The widest supported grid still fits; more columns are clamped, not wrapped.
    EXPECT_EQ(geometry::windowWidth(16), 32640);
    // 17 * 2040 would be 34680, beyond the largest signed 16-bit value.
    EXPECT_EQ(geometry::windowWidth(17), 32767);
}

} // namespace
} // namespace tb
