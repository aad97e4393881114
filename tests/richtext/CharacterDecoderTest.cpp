// \u: the fallback after it skipped, in bytes as \uc counts them or as some writers count, and
// surrogate pairs joined.
#include "ReadHelpers.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

using testing::PrintTo;

using test::TextCase;

class UnicodeText : public ::testing::TestWithParam<TextCase> {};

// The expected texts end in a line feed although no row has a \par, so the paragraph still open at
// the end of the input counts too.
TEST_P(UnicodeText, Reads) {
    EXPECT_EQ(test::textOf(GetParam().rtf), GetParam().text);
}

// Negative values wrap by 65536: -10179 is 0xD83D and -8704 is 0xDE00, which join to U+1F600. In
// the row with a trail in the lead range, the second 81 must be skipped as a trail byte; taken as
// a new lead it could swallow the letter after it. In GroupEndStopsTheSkip two of the three skips
// are still owed at the brace and must lapse there, or "ab" would be lost.
INSTANTIATE_TEST_SUITE_P(
    Fallbacks, UnicodeText,
    ::testing::Values(
        TextCase{"FallbackSkipped", R"({\rtf1\uc1 \u8364?x})", "\u20acx\n"},
        TextCase{"DefaultSkipIsOne", R"({\rtf1 \u8364?x})", "\u20acx\n"},
        TextCase{"NoFallback", R"({\rtf1\uc0 \u8364 x})", "\u20acx\n"},
        TextCase{"FallbackOfTwoHexBytes", R"({\rtf1\uc2 \u20320\'c4\'e3x})", "\u4f60x\n"},
        TextCase{"DoubleByteFallbackCountedAsOneCharacter",
                 R"({\rtf1\ansicpg932\uc1 \u12354\'82\'a0x})", "\u3042x\n"},
        TextCase{"DoubleByteFallbackWithATrailInTheLeadRange",
                 R"({\rtf1\ansicpg932\uc2 \u65309\'81\'81x\uc1 \u65309\'81\'81y})",
                 "\uff1dx\uff1dy\n"},
        TextCase{"FallbackSkipsAControlWord", R"({\rtf1\uc1 \u8212\emdash x})", "\u2014x\n"},
        TextCase{"NegativeValue", R"({\rtf1\u-3913?})", "\uf0b7\n"},
        TextCase{"SurrogatePair", R"({\rtf1\u-10179?\u-8704?})", "\U0001f600\n"},
        TextCase{"LoneHighSurrogate", R"({\rtf1\u55357?x})", "\ufffdx\n"},
        TextCase{"LoneLowSurrogate", R"({\rtf1\u56832?x})", "\ufffdx\n"},
        TextCase{"SkipCountIsScopedByGroups", R"({\rtf1{\uc2 \u8364??}\u8364?x})",
                 "\u20ac\u20acx\n"},
        TextCase{"GroupEndStopsTheSkip", R"({\rtf1\uc3{\u8364?}ab})", "\u20acab\n"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb::rtf
