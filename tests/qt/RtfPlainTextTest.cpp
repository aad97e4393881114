/*
 * Feeds small RTF strings to rtfPlainText and compares the result, as UTF-8, with the text a
 * person should see. The table holds one rule of the format per row, and googletest turns each row
 * into a test of its own, named after the row, so a failure points at the rule that broke. The
 * last rows cover input that breaks the format: braces that do not pair up, and text that is not
 * RTF and must come back unchanged.
 */
#include "platform/qt/RtfPlainText.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

struct RtfCase {
    const char* name;
    std::string_view rtf;
    const char* text; // UTF-8
};

const RtfCase Cases[] = {
    {"ControlWordsAreRemoved", R"({\rtf1\ansi\b Bold\b0  and \i italic\i0 .})", "Bold and italic."},
    {"ParAndLineBreakTheLine", R"({\rtf1 One\par Two\line Three\par})", "One\nTwo\nThree"},
    {"TablesOfFontsColoursAndStylesAreSkipped",
     R"({\rtf1{\fonttbl{\f0\fswiss Arial;}}{\colortbl;\red255\green0\blue0;}{\stylesheet{\s0 Normal;}}Text})",
     "Text"},
    {"StarredDestinationsAreSkipped", R"({\rtf1{\*\generator Writer 1.0;}Body})", "Body"},
    {"HexBytesAreWindows1252", R"({\rtf1 caf\'e9 \'80 5})", "caf\xC3\xA9 \xE2\x82\xAC 5"},
    {"UnicodeSkipsItsFallback", R"({\rtf1 \u8364?\u-3913 ? x})", "\xE2\x82\xAC\xEF\x82\xB7 x"},
    {"UcZeroSkipsNothing", R"({\rtf1\uc0 \u233 e})",
     "\xC3\xA9"
     "e"},
    {"EscapedBracesAndBackslash", R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d"},
    {"PicturesAreSkipped", R"({\rtf1 A{\pict\pngblip 89504e47}B})", "AB"},
    {"UnbalancedBracesDoNotStopTheText", R"({\rtf1 a}}} b{{)", "a b"},
    {"NotRichTextIsShownAsPlainText", "Plain \\par text\r\n", "Plain \\par text\r\n"},
};

// Rows print as their names.
void PrintTo(const RtfCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfPlainTextTest : public ::testing::TestWithParam<RtfCase> {};

TEST_P(RtfPlainTextTest, TextWithoutControlWords) {
    const RtfCase& c = GetParam();
    EXPECT_EQ(rtfPlainText(c.rtf).toStdString(), c.text);
}

// googletest needs these names unique within the suite and made of ASCII letters and digits, so a
// new row's name may hold no spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Rtf, RtfPlainTextTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb
