/*
 * Pins text functions that count characters of UTF-8 text, not bytes, with positions starting at
 * 1. A search without a match gives 0 and a code asked for outside the text gives -1. Upper-casing
 * keeps the number of characters, so a caller can search the upper-cased copy and cut the original
 * at the position found.
 */
#include "text/Text.h"

#include "support/RowName.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tb::text {
namespace {

using testing::PrintTo;

// The start counts from 1, and a count of -1 takes the rest of the text.
struct MidCase {
    const char* name;
    const char* s;
    long long start;
    long long count;
    const char* expected;
};

class MidTest : public ::testing::TestWithParam<MidCase> {};

TEST_P(MidTest, CountsCharactersNotBytes) {
    const MidCase& c = GetParam();
    EXPECT_EQ(mid(c.s, c.start, c.count), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, MidTest,
    ::testing::Values(MidCase{"AsciiMiddle", "Nineties", 2, 3, "ine"},
                      MidCase{"UmlautCountsOnce", "M\u00fcller", 2, 3, "\u00fcll"},
                      MidCase{"AfterFourByteCharacter", "\U0001F3B5abc", 2, 2, "ab"},
                      MidCase{"ToTheEnd", "Rock;B", 6, -1, "B"},
                      MidCase{"StartJustPastEnd", "Rock", 5, -1, ""},
                      MidCase{"StartFarPastEnd", "Rock", 40, 3, ""},
                      MidCase{"CountPastEnd", "Rock", 3, 10, "ck"},
                      MidCase{"ZeroCount", "Rock", 1, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTest, LeftOfShorterTextIsTheWholeText) {
    EXPECT_EQ(left("Jazz", 10), "Jazz");
    EXPECT_EQ(left("\u00c4rger", 2), "\u00c4r");
    EXPECT_EQ(left("Jazz", 0), "");
    // A negative count takes nothing here, unlike in mid, where -1 means up to the end.
    EXPECT_EQ(left("Jazz", -3), "");
}

TEST(TextTest, LengthCountsCharacters) {
    EXPECT_EQ(length(""), 0u);
    EXPECT_EQ(length("M\u00fcller"), 6u);
    // Seven bytes, three and four, make two characters.
    EXPECT_EQ(length("\u20ac\U0001F3B5"), 2u);
    // A stray byte that begins no sequence is one character of its own.
    EXPECT_EQ(length("a\x80z"), 3u);
}

// The search includes the start position itself, so a caller looking for the next match has to
// pass the last position plus one.
struct FindCase {
    const char* name;
    const char* s;
    const char* what;
    long long start;
    long long expected;
};

class FindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTest, GivesCharacterPositionFromOne) {
    const FindCase& c = GetParam();
    EXPECT_EQ(find(c.s, c.what, c.start), c.expected);
}

// Positions count from the start of the text, not of the search: from 6 the second semicolon is
// still at 10. After three umlauts the marker is at 4, though six bytes stand before it. A start
// past the end finds nothing, even for empty search text.
INSTANTIATE_TEST_SUITE_P(Search, FindTest,
                         ::testing::Values(FindCase{"First", "JAZZ;Jazz;3i", ";", 1, 5},
                                           FindCase{"NextAfterStart", "JAZZ;Jazz;3i", ";", 6, 10},
                                           FindCase{"StartOnTheMatch", "JAZZ;Jazz;3i", ";", 5, 5},
                                           FindCase{"Missing", "ROCK", ";", 1, 0},
                                           FindCase{"CaseSensitive", "Pop&nl", "&NL", 1, 0},
                                           FindCase{"PositionAfterUmlauts", "\u00c4\u00d6\u00dc&NL",
                                                    "&NL", 1, 4},
                                           FindCase{"StartJustPastEnd", "A;", ";", 3, 0},
                                           FindCase{"StartFarPastEnd", "A;", ";", 30, 0},
                                           FindCase{"EmptyTextPastEnd", "A;", "", 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TextTest, UpperMapsOneCharacterToOne) {
    EXPECT_EQ(upper("Pop Hits&nl3i"), "POP HITS&NL3I");
    EXPECT_EQ(upper("\u00e4rger \u00e9t\u00e9 \u00ff"), "\u00c4RGER \u00c9T\u00c9 \u0178");
    // Letters whose capital is two letters, and signs, stay as they are.
    EXPECT_EQ(upper("stra\u00dfe \u00f7 \u0131"), "STRA\u00dfE \u00f7 \u0131");
    EXPECT_EQ(upper("\u0142\u0107 \u03b1\u03c9 \u0434\u0451"),
              "\u0141\u0106 \u0391\u03a9 \u0414\u0401");
    // A byte that begins no sequence passes through, and the letter after it is still mapped.
    EXPECT_EQ(upper("a\x80z"), "A\x80Z");

    // So a position found in the upper-cased text holds in the text itself.
    const std::string line = "\u00e9t\u00e9 \u00df\u00df&nlx";
    EXPECT_EQ(length(upper(line)), length(line));
    EXPECT_EQ(find(upper(line), "&NL"), 7);
    EXPECT_EQ(mid(line, 7, 3), "&nl");
}

TEST(TextTest, RemoveLeadingBlanksTakesSpacesOnly) {
    EXPECT_EQ(removeLeadingBlanks("   CLASSIC "), "CLASSIC ");
    EXPECT_EQ(removeLeadingBlanks("    "), "");
    EXPECT_EQ(removeLeadingBlanks("\tTAB"), "\tTAB");
}

// An empty optional means that no number was found, which keeps "abc" apart from a real 0.
struct NumberCase {
    const char* name;
    const char* s;
    std::optional<double> expected;
};

class LeadingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(LeadingNumberTest, ReadsTheDecimalAtTheStart) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(leadingNumber(c.s), c.expected);
}

// Reading stops at the first character that is not part of a plain decimal, so "0x10" is 0 and
// "1e400" is 1. Digits on one side of the point are enough, but a sign or a point alone is no
// number. The very long row is held at the finite 1e308.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LeadingNumberTest,
    ::testing::Values(
        NumberCase{"Integer", "4", 4.0}, NumberCase{"Fraction", "3.5", 3.5},
        NumberCase{"BlanksBefore", "   2.5", 2.5}, NumberCase{"Negative", "-5", -5.0},
        NumberCase{"Plus", "+7", 7.0}, NumberCase{"TextAfter", "4 columns", 4.0},
        NumberCase{"HexStopsAtX", "0x10", 0.0}, NumberCase{"ExponentIgnored", "1e400", 1.0},
        NumberCase{"TrailingPoint", "5.", 5.0}, NumberCase{"LeadingPoint", ".5", 0.5},
        NumberCase{"HugeIsHugeNotInfinite",
                   "1000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000000000000000000000000000000000000000000000000"
                   "0000000000000000",
                   1e308},
        NumberCase{"Empty", "", std::nullopt}, NumberCase{"Word", "abc", std::nullopt},
        NumberCase{"SignAlone", "-", std::nullopt}, NumberCase{"PointAlone", ".", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TextTest, CodesAndCharacters) {
    EXPECT_EQ(codeAt("A\u00e9\u20ac", 1), 65);
    EXPECT_EQ(codeAt("A\u00e9\u20ac", 2), 0xE9);
    EXPECT_EQ(codeAt("A\u00e9\u20ac", 3), 0x20AC);
    EXPECT_EQ(codeAt("A\u00e9\u20ac", 4), -1);
    // Positions start at 1, so 0 is outside the text just as 4 is above.
    EXPECT_EQ(codeAt("A", 0), -1);
    EXPECT_EQ(fromCode(32), " ");
    EXPECT_EQ(fromCode(0xE9), "\u00e9");
    EXPECT_EQ(fromCode(0x1F3B5), "\U0001F3B5");
    // The -1 that codeAt gives outside the text becomes the replacement character here, not empty
    // text.
    EXPECT_EQ(fromCode(-1), "\ufffd");
    EXPECT_EQ(fromCode(0xD800), "\ufffd");
}

} // namespace
} // namespace tb::text
