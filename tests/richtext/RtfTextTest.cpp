// What text the reader finds: syntax, destinations kept out, special characters and code
// pages. Each row is an RTF fragment and the text tunebank-rtf --text prints for it.
#include "ReadHelpers.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

using testing::PrintTo;

using namespace std::string_literals;

using test::TextCase;

// Holds no state of its own, so a row's result depends on its fragment alone and rows can be added
// or moved freely.
class RtfText : public ::testing::TestWithParam<TextCase> {};

// The whole output is compared, so each row also fixes how the text ends: a last paragraph with
// \par and one without it both finish with a single line end.
TEST_P(RtfText, Reads) {
    EXPECT_EQ(test::textOf(GetParam().rtf), GetParam().text);
}

// GoogleTest builds the test's name from this, so a row's name must be unique within its suite and
// hold only letters, digits and underscores, or registration fails at start-up.
std::string caseName(const ::testing::TestParamInfo<TextCase>& info) {
    return info.param.name;
}

// One space after a control word belongs to the word and a second is text, which is why \b0
// followed by two spaces still leaves one before "plain". In \b-x no digit follows the minus, so
// the word ends before it and "-x" is text. Rows that need a real line end or tab use ordinary
// literals, since a raw literal would pass the backslash and letter through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Syntax, RtfText,
    ::testing::Values(
        TextCase{"ParagraphsEndAtPar", R"({\rtf1 one\par two\par})", "one\ntwo\n"},
        TextCase{"LastParagraphWithoutPar", R"({\rtf1 one\par two})", "one\ntwo\n"},
        TextCase{"LineEndsInTheFileAreNotText", "{\\rtf1 one\r\ntwo\nthree}", "onetwothree\n"},
        TextCase{"BackslashLineEndIsPar", "{\\rtf1 one\\\ntwo\\\r\nthree}", "one\ntwo\nthree\n"},
        TextCase{"SpaceEndsControlWordAndIsEaten", R"({\rtf1 \b bold\b0  plain})", "bold plain\n"},
        TextCase{"DigitsEndWordWithoutSpace", R"({\rtf1\fs20x})", "x\n"},
        TextCase{"NegativeParameter", R"({\rtf1\fi-360 x})", "x\n"},
        TextCase{"MinusWithoutDigitsIsText", R"({\rtf1\b-x})", "-x\n"},
        TextCase{"EscapedBracesAndBackslash", R"({\rtf1 a\{b\}c\\d})", "a{b}c\\d\n"},
        TextCase{"GroupsJoinText", R"({\rtf1 a{b{c}}d})", "abcd\n"},
        TextCase{"SectionAndPageBreakParagraphs", R"({\rtf1 a\sect b\page c})", "a\nb\nc\n"},
        TextCase{"LineBreakInsideParagraph", R"({\rtf1 a\line b})", "a\nb\n"},
        TextCase{"TabsWrittenAndLiteral", "{\\rtf1 a\\tab b\tc}", "a\tb\tc\n"},
        TextCase{"UnknownWordIgnored", R"({\rtf1 a\foobar42 b})", "ab\n"},
        TextCase{"UnknownSymbolIgnored", R"({\rtf1 a\:b\|c})", "abc\n"}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Destinations, RtfText,
    ::testing::Values(
        TextCase{"FontColourAndStyleTables",
                 R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;})"
                 R"({\stylesheet{\s0 Normal;}}text})",
                 "text\n"},
        TextCase{"InfoAndGenerator", R"({\rtf1{\info{\title T}{\author A}}{\*\generator G;}x})",
                 "x\n"},
        TextCase{"UnknownStarredGroupSkipped", R"({\rtf1 a{\*\unknown b{\b c}}d})", "ad\n"},
        TextCase{"ThemeDataStoreAndLists",
                 R"({\rtf1{\*\themedata 0102}{\*\datastore 0304}{\*\listtable{\list x}})"
                 R"({\*\listoverridetable{\listoverride y}}z})",
                 "z\n"},
        TextCase{"HeadersAndFooters", R"({\rtf1{\header head}{\footerr foot}a{\footerl f}b})",
                 "ab\n"},
        TextCase{"BinaryDataHoldsBracesAndBackslashes", "{\\rtf1 a{\\*\\objdata \\bin5 }{\\x\\}b}",
                 "ab\n"},
        TextCase{"BinaryOutsideASkippedGroup", "{\\rtf1 a\\bin3 {}\\b}", "ab\n"},
        TextCase{"HiddenTextLeftOut", R"({\rtf1 a{\v hidden}b\v c\v0 d})", "abd\n"},
        TextCase{"TrackedDeletionLeftOut", R"({\rtf1 keep{\deleted gone} this})", "keep this\n"},
        TextCase{"OldStyleNumberingTextLeftOut",
                 R"({\rtf1{\*\pn\pnlvlbody\pndec{\pntxta .}}item{\pntxtb (}})", "item\n"},
        TextCase{"TextAfterTheLastBraceDropped", R"({\rtf1 in} out {\rtf1 again})", "in\n"},
        TextCase{"UnicodeVersionOfAPairRead", R"({\rtf1{\upr{[G]}{\*\ud{[\u915?]}}} x})",
                 "[\u0393] x\n"},
        TextCase{"UnicodeVersionWithoutItsPair", R"({\rtf1 a{\*\ud b}})", "ab\n"},
        TextCase{"OtherPictureKindsKeepTheirDataOut",
                 R"({\rtf1 a{\pict\wmetafile8\picw10\pich10 0102abcdef}b})", "ab\n"}),
    caseName);

INSTANTIATE_TEST_SUITE_P(
    Characters, RtfText,
    ::testing::Values(
        TextCase{"NonBreakingSpaceHyphens", R"({\rtf1 a\~b\-c\_d})", "a\u00a0b\u00adc\u2011d\n"},
        TextCase{"NamedCharacters",
                 R"({\rtf1\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
                 "\u2014\u2013\u2022\u2018\u2019\u201c\u201d\n"},
        TextCase{"Spaces", R"({\rtf1 a\emspace b\enspace c\qmspace d})",
                 "a\u2003b\u2002c\u2005d\n"},
        TextCase{"HexInDocumentPage", R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80})",
                 "caf\u00e9 \u20ac\n"},
        TextCase{"HexDigitsEitherCase", R"({\rtf1 \'E9\'e9})", "\u00e9\u00e9\n"},
        TextCase{"RawHighBytesInDocumentPage", "{\\rtf1\\ansicpg1251 \xcf\xf0\xe8}",
                 "\u041f\u0440\u0438\n"},
        TextCase{"AnsiCodePageCyrillic", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})",
                 "\u041f\u0440\u0438\n"},
        TextCase{"UnknownCodePageKeepsWindows1252", R"({\rtf1\ansi\ansicpg0 \'e9})", "\u00e9\n"},
        TextCase{"MacRoman", R"({\rtf1\mac \'8e\'a5})", "\u00e9\u2022\n"},
        TextCase{"PcPage437", R"({\rtf1\pc \'82\'b3})", "\u00e9\u2502\n"},
        TextCase{"PcaPage850", R"({\rtf1\pca \'9b})", "\u00f8\n"},
        TextCase{"FontCharsetOverridesDocumentPage",
                 R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 Arial;}{\f1\fcharset238 Arial CE;}})"
                 R"(\f0\'b9 \f1\'b9})",
                 "\u00b9 \u0105\n"},
        TextCase{"FontCodePageWord", R"({\rtf1{\fonttbl{\f1\cpg1253 Arial;}}\f1\'e1})", "\u03b1\n"},
        TextCase{"ThaiCharset", R"({\rtf1{\fonttbl{\f1\fcharset222 Tahoma;}}\f1\'a1})", "\u0e01\n"},
        TextCase{"DefaultFontGivesThePage",
                 R"({\rtf1\deff1{\fonttbl{\f1\fcharset204 Arial;}}\'c0})", "\u0410\n"},
        TextCase{"ShiftJisPairs", R"({\rtf1\ansi\ansicpg932 \'82\'a0\'93\'fa})", "\u3042\u65e5\n"},
        TextCase{"ShiftJisSingleByteKatakana", R"({\rtf1\ansicpg932 \'b1})", "\uff71\n"},
        TextCase{"GbkPair", R"({\rtf1{\fonttbl{\f0\fcharset134 SimSun;}}\f0\'c4\'e3})", "\u4f60\n"},
        TextCase{"UhcPair", R"({\rtf1\ansicpg949 \'b0\'a1})", "\uac00\n"},
        TextCase{"Big5Pair", R"({\rtf1\ansicpg950 \'a4\'a4})", "\u4e2d\n"},
        TextCase{"TrailByteWrittenAsItself", R"({\rtf1\ansicpg932 \'83X})", "\u30b9\n"},
        TextCase{"LeadByteCutByAControlWordIsDropped", R"({\rtf1\ansicpg936 a\'c4\par b})",
                 "a\nb\n"},
        TextCase{"SymbolFontLayout", R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}{\f1 ab\'b7\'ae}})",
                 "\u03b1\u03b2\u2022\u2192\n"},
        TextCase{"SymbolFontKnownByNameAlone", R"({\rtf1{\fonttbl{\f1 Symbol;}}{\f1 p}})",
                 "\u03c0\n"},
        TextCase{"SymbolPrivateUseCharacters",
                 R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}}{\f1\u61623?}})", "\u2022\n"},
        TextCase{"DingbatBullets",
                 R"({\rtf1{\fonttbl{\f1\fcharset2 Wingdings;}}{\f1\'a7\'fc\'d8}})",
                 "\u25aa\u2713\u27a2\n"}),
    caseName);

// The box has no pages: footnotes follow the text, each with its number, as endnotes would.
TEST(Footnotes, FollowTheTextWithTheirNumbers) {
    // The three notes differ on purpose: the first has two paragraphs, the second starts with a
    // space before its number, and the third is referred to from a table cell. The \chftn in the
    // body and the one inside the note must show the same number.
    const auto doc =
        RtfReader::read(R"({\rtf1 One{\super\chftn}{\footnote\pard\plain{\super\chftn} First )"
                        R"(note.\par Its second paragraph.} and two{\super\chftn}{\footnote )"
                        R"({\super\chftn} Second note.}.\par\trowd\cellx1000\intbl in a cell)"
                        R"({\super\chftn}{\footnote{\super\chftn} Third.}\cell\row Last.\par})");
    // "Last." comes before every note, which shows that notes are held until the end of the
    // document and not placed after the paragraph or table that refers to them.
    EXPECT_EQ(dumpText(doc), "One1 and two2.\nin a cell3\nLast.\n1 First note.\n"
                             "Its second paragraph.\n2 Second note.\n3 Third.\n");
    const rtf::Run* mark = test::runWith(doc, "1");
    // An ASSERT, because mark is dereferenced next and the test must stop if no such run was
    // found.
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->format.position, VerticalPosition::Superscript);
    EXPECT_FALSE(doc.truncated);
}

TEST(Footnotes, HiddenOnesAndCutOnesAreLeftAsTheyAre) {
    // The footnote is inside a \v group and is hidden with it, so neither its text nor a number is
    // left between a and b.
    EXPECT_EQ(test::textOf(R"({\rtf1 a{\v{\footnote gone}}b})"), "ab\n");
    // The input ends with two groups still open. The note's text is kept and written after the
    // body, and truncated tells the caller that the end was missing. No number stands before
    // "note" because the fragment has no \chftn.
    const auto cut = RtfReader::read(R"({\rtf1 a{\footnote note)");
    EXPECT_EQ(dumpText(cut), "a\nnote\n");
    EXPECT_TRUE(cut.truncated);
}

} // namespace
} // namespace tb::rtf
