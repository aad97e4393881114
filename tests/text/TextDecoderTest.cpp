/*
 * Pins how bytes in an unknown encoding become UTF-8 text and then lines. A byte order mark
 * selects UTF-16 or is dropped from UTF-8; without one, valid UTF-8 is kept and other bytes are
 * read as Windows-1252. The line tests cover splitting alone and then decoding, splitting and the
 * removal of control characters together. The way back to Windows-1252 gives nothing at all when
 * some character has no byte there.
 */
#include "text/TextDecoder.h"

#include "support/RowName.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tb {
namespace {

using testing::PrintTo;

using namespace std::string_literals;

// The bytes are a std::string because UTF-16 rows contain zeros; their s suffix keeps the full
// length, where a plain literal would be cut at the first zero.
struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

class DecodeTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTextTest, GivesUtf8) {
    EXPECT_EQ(decodeText(GetParam().bytes), GetParam().expected);
}

// In the pair row the bytes give D83C and DFB5, so 0x10000 + 0x3C * 0x400 + 0x3B5 = 0x1F3B5. A
// half without its partner becomes U+FFFD and the A after it is still read. Some literals are
// split after \xFE because a hex escape would take a following A as another digit.
INSTANTIATE_TEST_SUITE_P(
    Encodings, DecodeTextTest,
    ::testing::Values(
        DecodeCase{"Ascii", "ROCK;Rock", "ROCK;Rock"},
        DecodeCase{"Utf8KeptAsItIs", "Caf\xC3\xA9 \xE2\x82\xAC", "Caf\u00e9 \u20ac"},
        DecodeCase{"Utf8MarkDropped", "\xEF\xBB\xBFMusic", "Music"},
        DecodeCase{"Utf8MarkOnly", "\xEF\xBB\xBF", ""},
        DecodeCase{"Utf16LittleEndian",
                   "\xFF\xFE"
                   "A\0\xE9\0\r\0\n\0"s,
                   "A\u00e9\r\n"},
        DecodeCase{"Utf16BigEndian",
                   "\xFE\xFF"
                   "\0A\x20\xAC"s,
                   "A\u20ac"},
        DecodeCase{"Utf16SurrogatePair",
                   "\xFF\xFE"
                   "\x3C\xD8\xB5\xDF"s,
                   "\U0001F3B5"},
        DecodeCase{"Utf16LoneSurrogate",
                   "\xFF\xFE"
                   "\x3C\xD8"
                   "A\0"s,
                   "\ufffdA"},
        DecodeCase{"Utf16OddByteAtEnd",
                   "\xFF\xFE"
                   "A\0B"s,
                   "A\ufffd"},
        DecodeCase{"Windows1252Letter", "Caf\xE9", "Caf\u00e9"},
        DecodeCase{"Windows1252Euro", "\x80 5", "\u20ac 5"},
        DecodeCase{"Windows1252QuotesAndDash", "\x93Hi\x94 \x96", "\u201cHi\u201d \u2013"},
        DecodeCase{"Windows1252Unassigned", "\x81", "\u0081"},
        // Valid-looking but not UTF-8 (an overlong form): the whole file is Windows-1252.
        DecodeCase{"OverlongIsNotUtf8", "\xC0\x80 \xC3\xA9", "\u00c0\u20ac \u00c3\u00a9"},
        DecodeCase{"EncodedSurrogateIsNotUtf8", "\xED\xA0\x80", "\u00ed\u00a0\u20ac"},
        DecodeCase{"CutSequenceIsNotUtf8", "ab\xC3", "ab\u00c3"}),
    [](const auto& info) { return std::string(info.param.name); });

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> expected;
};

class SplitLinesTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitLinesTest, SplitsAtEveryKindOfLineEnd) {
    EXPECT_EQ(splitLines(GetParam().text), GetParam().expected);
}

// CR LF together is one line end, so a\r\r\nb has two: the lone CR ends "a" and the pair ends a
// blank line. A line end closes a line and opens none, which is why "\r\n" gives one empty line
// but empty text gives no line.
INSTANTIATE_TEST_SUITE_P(
    LineEnds, SplitLinesTest,
    ::testing::Values(SplitCase{"CrLf", "a\r\nb", {"a", "b"}},
                      SplitCase{"CrAlone", "a\rb", {"a", "b"}},
                      SplitCase{"LfAlone", "a\nb", {"a", "b"}},
                      SplitCase{"FinalLineEndStartsNoLine", "a\r\nb\r\n", {"a", "b"}},
                      SplitCase{"BlankLastLine", "a\r\n\r\n", {"a", ""}},
                      SplitCase{"LfThenCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
                      SplitCase{"CrThenCrLf", "a\r\r\nb", {"a", "", "b"}},
                      SplitCase{"OnlyALineEnd", "\r\n", {""}}, SplitCase{"Empty", "", {}},
                      SplitCase{"NoLineEnd", "Music of the Year", {"Music of the Year"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ToWindows1252, EveryByteComesBackThroughTheDecoder) {
    // All 256 bytes, decoded as Windows-1252 (a lone 0x80 is no UTF-8) and encoded again.
    std::string all;
    // The counter is an int: an unsigned char would wrap from 255 to 0 and the loop would not end.
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    const std::string utf8 = decodeText(all);
    // If the text came back unchanged it was taken as UTF-8, and the comparison below would not
    // test the Windows-1252 table.
    ASSERT_NE(utf8, all);
    EXPECT_EQ(toWindows1252(utf8), all);
}

TEST(ToWindows1252, GivesNothingForCharactersItLacksOrForBrokenUtf8) {
    EXPECT_EQ(toWindows1252("Caf\u00e9 \u20ac"), std::string("Caf\xE9 \x80"));
    EXPECT_EQ(toWindows1252("\u65e5\u672c"), std::nullopt);
    // U+0100 is the first code past one byte; cutting it to its low byte would give a zero instead
    // of nothing.
    EXPECT_EQ(toWindows1252("\u0100"), std::nullopt);
    EXPECT_EQ(toWindows1252("ab\xC3"), std::nullopt);
}

TEST(PlainTextLines, DecodedSplitAndWithoutControlCharacters) {
    // The tab stays while 0x01 and 0x7F go. The literal is split before the d, which would
    // otherwise be read as a digit of \x93.
    EXPECT_EQ(plainTextLines("a\x01\tb\x7F\r\nc\x93"
                             "d\x94\r\n"),
              (std::vector<std::string>{"a\tb", "c\u201cd\u201d"}));
    // Control characters count once decoded: in UTF-16 their bytes are not the ones seen.
    EXPECT_EQ(plainTextLines("\xFF\xFE"
                             "a\0\x1B\0\r\0\n\0\0\0b\0"s),
              (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(plainTextLines(""), std::vector<std::string>{});
    // A viewer that shows only so many asks for no more.
    EXPECT_EQ(plainTextLines("a\r\nb\rc\nd", 3), (std::vector<std::string>{"a", "b", "c"}));
    // A limit above the number of lines adds no blank ones.
    EXPECT_EQ(plainTextLines("a\nb", 3), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(splitLines(std::string(1000, '\n'), 2), (std::vector<std::string>{"", ""}));
}

} // namespace
} // namespace tb
