#include "catalogue/CatalogueReader.h"
#include "support/RowName.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tb {
namespace {

using testing::PrintTo;

struct RequestCase {
    const char* name;
    const char* line;
    int columns;
    bool complaint; // a line on standard error: the request cannot be laid out
};

class ColumnRequestTest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(ColumnRequestTest, ReadsLineTwo) {
    const RequestCase& c = GetParam();
    const ColumnRequest request = parseColumnRequest(c.line);
    EXPECT_EQ(request.columns, c.columns);
    EXPECT_EQ(request.why.has_value(), c.complaint);
    if (request.why) {
        EXPECT_NE(request.why->find(c.line), std::string::npos) << *request.why;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ColumnRequestTest,
    ::testing::Values(
        RequestCase{"Empty", "", 0, false}, RequestCase{"Zero", "0", 0, false},
        RequestCase{"Word", "abc", 0, false}, RequestCase{"HexReadsAsZero", "0x10", 0, false},
        RequestCase{"RoundsBelowHalfToZero", "0.4", 0, false}, RequestCase{"Plain", "4", 4, false},
        RequestCase{"HalfUpToEven", "3.5", 4, false},
        RequestCase{"HalfDownToEven", "2.5", 2, false},
        RequestCase{"BlanksBefore", "  3.5", 4, false},
        RequestCase{"TextAfter", "5 columns please", 5, false},
        RequestCase{"Smallest", "2", 2, false}, RequestCase{"Largest", "16", 16, false},
        RequestCase{"OneColumn", "1", 0, true}, RequestCase{"Seventeen", "17", 0, true},
        RequestCase{"Negative", "-5", 0, true}, RequestCase{"OutsideSixteenBits", "99999", 0, true},
        RequestCase{"ExponentNotRead", "1e400", 0, true},
        RequestCase{"RoundsToOne", "1.4", 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb
