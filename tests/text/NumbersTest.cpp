/*
 * Pins the conversions from numbers to integers: halves round to the even neighbour, NaN gives 0,
 * and values out of range stop at a limit instead of wrapping.
 */
#include "text/Numbers.h"

#include "support/RowName.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace tb {
namespace {

using testing::PrintTo;

struct RoundCase {
    const char* name;
    double value;
    long long expected;
};

class RoundHalfEvenTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundHalfEvenTest, HalvesGoToTheEvenNeighbour) {
    EXPECT_EQ(roundHalfEven(GetParam().value), GetParam().expected);
}

// Both 1.5 and 2.5 give 2; rounding halves away from zero would make the second 3.
INSTANTIATE_TEST_SUITE_P(
    Rounding, RoundHalfEvenTest,
    ::testing::Values(RoundCase{"TwoAndAHalf", 2.5, 2}, RoundCase{"ThreeAndAHalf", 3.5, 4},
                      RoundCase{"FiveAndAHalf", 5.5, 6}, RoundCase{"OneAndAHalf", 1.5, 2},
                      RoundCase{"AHalf", 0.5, 0}, RoundCase{"BelowHalf", 0.4, 0},
                      RoundCase{"AboveHalf", 2.51, 3}, RoundCase{"NegativeHalfOdd", -2.5, -2},
                      RoundCase{"NegativeHalfEven", -3.5, -4},
                      RoundCase{"Spread", 5828.571428, 5829},
                      RoundCase{"NotANumber", std::nan(""), 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumbersTest, HugeValuesDoNotOverflow) {
    // In C++ converting a double beyond the integer's range is undefined, so the limit has to be
    // applied before the cast.
    EXPECT_GT(roundHalfEven(1e300), 1000000000000000000LL);
    EXPECT_LT(roundHalfEven(-std::numeric_limits<double>::infinity()), -1000000000000000000LL);
}

TEST(NumbersTest, Clamp16ClampsInsteadOfWrapping) {
    EXPECT_EQ(clamp16(32767), 32767);
    // The sum is 33000, which is 233 over the largest 16-bit value.
    EXPECT_EQ(clamp16(17 * 1920 + 360), 32767); // would wrap to -32536
    EXPECT_EQ(clamp16(17 * 2040), 32767);
    EXPECT_EQ(clamp16(-40000), -32768);
    EXPECT_EQ(clamp16(-1), -1);
    EXPECT_EQ(toInt16(1e12), 32767);
    // This one rounds as well as clamps: the half goes to the even -2.
    EXPECT_EQ(toInt16(-2.5), -2);
}

} // namespace
} // namespace tb
