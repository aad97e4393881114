/*
 * Checks where the song list, the info box and the help box open, by comparing computed positions
 * with tables of worked cases. Each case gives a window size, a row or column and, where it
 * matters, the box's own size. The cases cover both sides of the window's middle, the exact
 * turning point, fractions that round to even, and clamping to the 16-bit range or to zero.
 */
#include "layout/PopupPlacement.h"

#include "support/RowName.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tb::placement {
namespace {

using testing::PrintTo;

struct LeftCase {
    // Becomes the end of the test's name through the lambda below, so it must be unique in its
    // table and made of letters, digits or underscores.
    const char* name;
    double W;
    int col;
    int expected;
};

class SongListLeftTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(SongListLeftTest, RightOfTheColumnWhileLeftOfTheMiddle) {
    const LeftCase& c = GetParam();
    EXPECT_EQ(songListLeft(c.W, static_cast<std::int16_t>(c.col)), c.expected);
}

// The results fit 2040 * col before the middle and 1560 less after it. At width 8160 the middle is
// 4080: column 1 gives 2040, column 2 gives 4080 - 1560 = 2520. Column 20 would give 40800 and is
// held at 32767.
INSTANTIATE_TEST_SUITE_P(
    Placement, SongListLeftTest,
    ::testing::Values(LeftCase{"FourColumnsCol0", 8160, 0, 0},
                      LeftCase{"FourColumnsCol1", 8160, 1, 2040},
                      LeftCase{"FourColumnsCol2", 8160, 2, 2520},
                      LeftCase{"FourColumnsCol3", 8160, 3, 4560},
                      // Half the width exactly equal to the picture's left edge: to the left.
                      LeftCase{"HalfWidthEqualGoesLeft", 4560, 1, 480},
                      LeftCase{"HalfWidthJustAboveGoesRight", 4561, 1, 2040},
                      LeftCase{"ResizedHugeIsClamped", 1e9, 20, 32767}),
    [](const auto& info) { return std::string(info.param.name); });

struct TopCase {
    const char* name;
    double H;
    int row;
    double h;
    int expected;
};

class SongListTopTest : public ::testing::TestWithParam<TopCase> {};

TEST_P(SongListTopTest, BelowTheRowWhileAboveTheMiddle) {
    const TopCase& c = GetParam();
    EXPECT_EQ(songListTop(c.H, static_cast<std::int16_t>(c.row), c.h), c.expected);
}

// Below the row the result is 2100 + 1920 * row and the list's height plays no part; above it, the
// height is taken from 280 + 1920 * row. For row 1 that is 2200, so a height of 1949.5 leaves
// 250.5 and 1950.5 leaves 249.5, and both round to 250.
INSTANTIATE_TEST_SUITE_P(
    Placement, SongListTopTest,
    ::testing::Values(TopCase{"ThreeRowsRow0", 6555, 0, 2010, 2100},
                      TopCase{"ThreeRowsRow1", 6555, 1, 2010, 4020},
                      TopCase{"ThreeRowsRow2Above", 6555, 2, 2010, 4120 - 2010},
                      TopCase{"ThreeRowsRow2ShortList", 6555, 2, 250, 4120 - 250},
                      // Half the height minus 300 exactly equal to B: above.
                      TopCase{"EqualGoesAbove", 4800, 1, 450, 2200 - 450},
                      TopCase{"HalfHeightJustAboveGoesBelow", 4801, 1, 450, 4020},
                      // A height read back with a half rounds to even.
                      TopCase{"HalfRoundsDownToEven", 4800, 1, 1949.5, 250},
                      TopCase{"HalfRoundsUpToEven", 4800, 1, 1950.5, 250},
                      TopCase{"ResizedHugeIsClamped", 1e9, 20, 450, 32767},
                      TopCase{"HugeListIsClamped", 4635, 1, 1e9, -32768}),
    [](const auto& info) { return std::string(info.param.name); });

struct InfoLeftCase {
    const char* name;
    double W, w;
    int cols;
    std::vector<int> byColumn;
};

class InfoLeftTest : public ::testing::TestWithParam<InfoLeftCase> {};

TEST_P(InfoLeftTest, ColumnsSpreadFromTheLeftEdge) {
    const InfoLeftCase& c = GetParam();
    for (int col = 0; col < static_cast<int>(c.byColumn.size()); ++col) {
        EXPECT_EQ(
            infoLeft(c.W, c.w, static_cast<std::int16_t>(c.cols), static_cast<std::int16_t>(col)),
            c.byColumn[static_cast<std::size_t>(col)])
            << "column " << col;
    }
}

// The room left, W - w - 120, is shared over the gaps between columns: 8160 - 6000 - 120 = 2040
// over 3 gaps is 680 a step. Rounding comes after multiplying, so with eight columns column 4 is
// 5828.57, hence 5829 and not 4 * 1457. A single column has no gap to divide by and stays at 0.
INSTANTIATE_TEST_SUITE_P(
    Placement, InfoLeftTest,
    ::testing::Values(
        InfoLeftCase{"FourColumns", 8160, 6000, 4, {0, 680, 1360, 2040}},
        InfoLeftCase{
            "EightColumns", 16320, 6000, 8, {0, 1457, 2914, 4371, 5829, 7286, 8743, 10200}},
        InfoLeftCase{"TwoColumns", 4080, 3960, 2, {0, 0}},
        InfoLeftCase{"ThreeColumns", 6120, 6000, 3, {0, 0, 0}},
        InfoLeftCase{"BoxWiderThanWindowClampsAtZero", 6120, 6500, 3, {0, 0, 0}},
        InfoLeftCase{"HalfRoundsDownToEven", 6125, 6000, 3, {0, 2, 5}},
        InfoLeftCase{"HalfRoundsUpToEven", 6127, 6000, 3, {0, 4, 7}},
        InfoLeftCase{"OneColumnAtTheLeftEdge", 2040, 1920, 1, {0}},
        InfoLeftCase{"ResizedHugeIsClamped", 1e9, 6000, 4, {0, 32767, 32767, 32767}}),
    [](const auto& info) { return std::string(info.param.name); });

struct InfoTopCase {
    const char* name;
    double H, h;
    std::vector<int> byRow;
};

class InfoTopTest : public ::testing::TestWithParam<InfoTopCase> {};

TEST_P(InfoTopTest, BelowUpperRowsAboveLowerOnes) {
    const InfoTopCase& c = GetParam();
    for (int row = 0; row < static_cast<int>(c.byRow.size()); ++row) {
        EXPECT_EQ(infoTop(c.H, static_cast<std::int16_t>(row), c.h),
                  c.byRow[static_cast<std::size_t>(row)])
            << "row " << row;
    }
}

// Same tops as the song list: 4020 below row 1 whatever the height, and above row 2 in four rows
// 4120 - 3015 = 1105. At height 4800 row 1 meets the turning point exactly and goes above.
INSTANTIATE_TEST_SUITE_P(
    Placement, InfoTopTest,
    ::testing::Values(InfoTopCase{"OneRow", 2715, 2200, {2100}},
                      InfoTopCase{"TwoRows", 4635, 2200, {2100, 0}},
                      InfoTopCase{"ThreeRows", 6555, 2200, {2100, 4020, 1920}},
                      InfoTopCase{"FourRows", 8475, 3015, {2100, 4020, 1105, 3025}},
                      InfoTopCase{"RowExactlyAtTheMiddleGoesAbove", 4800, 2200, {2100, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// The left edge is W - w - 150, never below 0: 8160 - 6000 - 150 = 2010. Halves go to the even
// neighbour, so 0.5 gives 0, 2.5 gives 2 and 3.5 gives 4.
TEST(HelpPlacementTest, RightEdgeShortOfTheWindowNeverPastTheLeft) {
    EXPECT_EQ(helpLeft(8160, 6000), 2010);
    EXPECT_EQ(helpLeft(6120, 6000), 0); // -30
    EXPECT_EQ(helpLeft(12240, 6000), 6090);
    EXPECT_EQ(helpLeft(6150.5, 6000), 0);
    EXPECT_EQ(helpLeft(6152.5, 6000), 2);
    EXPECT_EQ(helpLeft(6153.5, 6000), 4);
    EXPECT_EQ(HelpTop, 300);
}

} // namespace
} // namespace tb::placement
