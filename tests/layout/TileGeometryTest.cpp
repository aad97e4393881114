/*
 * Pins down how a tile's column and row become the left and top of its cover and caption: first
 * against tabulated positions on an even grid, then at rows too far down for a signed 16-bit
 * coordinate.
 */
#include "layout/TileGeometry.h"

#include <gtest/gtest.h>
#include <string>

namespace tb::geometry {
namespace {

TEST(TileGeometryTest, CoverAndCaptionByColumnAndRow) {
    struct Case {
        int col, row;
        // Each column adds 2040 and each row 1920: column 3 has its cover at 240 + 3 * 2040 =
        // 6360, its caption 120 further left.
        int coverLeft, coverTop, captionLeft, captionTop;
    };
    // The example disc's tiles, and the tops of the hidden rows below them.
    for (const Case& c : {Case{0, 0, 240, 360, 120, 1830}, Case{1, 0, 2280, 360, 2160, 1830},
                          Case{2, 0, 4320, 360, 4200, 1830}, Case{3, 0, 6360, 360, 6240, 1830},
                          Case{0, 1, 240, 2280, 120, 3750}, Case{3, 1, 6360, 2280, 6240, 3750},
                          Case{1, 2, 2280, 4200, 2160, 5670}, Case{2, 3, 4320, 6120, 4200, 7590},
                          Case{0, 4, 240, 8040, 120, 9510}, Case{3, 5, 6360, 9960, 6240, 11430}}) {
        SCOPED_TRACE("column " + std::to_string(c.col) + ", row " + std::to_string(c.row));
        EXPECT_EQ(coverLeft(static_cast<std::int16_t>(c.col)), c.coverLeft);
        EXPECT_EQ(coverTop(static_cast<std::int16_t>(c.row)), c.coverTop);
        EXPECT_EQ(captionLeft(static_cast<std::int16_t>(c.col)), c.captionLeft);
        EXPECT_EQ(captionTop(static_cast<std::int16_t>(c.row)), c.captionTop);
    }
}

TEST(TileGeometryTest, OneColumnsLastRowsAreClampedNotWrapped) {
    EXPECT_EQ(coverTop(16), 31080);
    EXPECT_EQ(coverTop(17), 32767); // 33000 would wrap negative
    // 1830 + 23 * 1920 = 45990 is past the limit too.
    EXPECT_EQ(captionTop(23), 32767);
}

} // namespace
} // namespace tb::geometry
