// Character and paragraph formatting: each word a group's state takes, its parameter forms,
// and how groups, \plain and \pard scope them.
#include "ReadHelpers.h"
#include "support/RowName.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

using testing::PrintTo;

// The lone semicolon is entry 0, the automatic colour, so red is index 1 and blue is index 2.
constexpr const char* Colours = R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";

// Builds an expected format from the default by changing only what a case names. The comparison
// covers the whole format, so a word that also set some other field would fail its case. The
// parameter is a plain function pointer, so the lambdas passed in can't capture.
CharFormat with(void (*change)(CharFormat&)) {
    CharFormat f;
    change(f);
    return f;
}

// The body is put inside the document group after the colour table, so it must leave its braces
// balanced.
struct CharCase {
    const char* name;
    std::string body; // after the colour table
    CharFormat expected;
};

class CharFormatting : public ::testing::TestWithParam<CharCase> {};

// The run holding "x" has exactly the expected format, nothing else set.
TEST_P(CharFormatting, OfTheMarkedText) {
    // The colour table goes before the body because \cf and \highlight refer to its entries by
    // index.
    const StyledDocument doc =
        RtfReader::read(std::string("{\\rtf1") + Colours + GetParam().body + "}");
    const rtf::Run* run = test::runWith(doc, "x");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->format, GetParam().expected);
}

// Words that switch something off are tried after text with it on, such as \b a\b0 x, since
// against a fresh state they would pass without doing anything. Sizes are half-points: \fs21 is
// 10.5 points, 0 means the default, and a number too large for 32 bits must end at the limit of
// 3276 and not wrap round. Colour index 0 and an index past the table, such as 9, both leave the
// colour unset.
INSTANTIATE_TEST_SUITE_P(
    Words, CharFormatting,
    ::testing::Values(
        CharCase{"Default", "x", CharFormat{}},
        CharCase{"Bold", R"({\b x})", with([](CharFormat& f) { f.bold = true; })},
        CharCase{"BoldOne", R"({\b1 x})", with([](CharFormat& f) { f.bold = true; })},
        CharCase{"BoldOffByZero", R"(\b a\b0 x)", CharFormat{}},
        CharCase{"Italic", R"({\i x})", with([](CharFormat& f) { f.italic = true; })},
        CharCase{"Underline", R"({\ul x})", with([](CharFormat& f) { f.underline = true; })},
        CharCase{"DoubleUnderline", R"({\uldb x})",
                 with([](CharFormat& f) { f.underline = true; })},
        CharCase{"WavyUnderline", R"({\ulwave x})",
                 with([](CharFormat& f) { f.underline = true; })},
        CharCase{"UnderlineNone", R"(\ul a\ulnone x)", CharFormat{}},
        CharCase{"UnderlineZero", R"(\ul a\ul0 x)", CharFormat{}},
        CharCase{"Strike", R"({\strike x})", with([](CharFormat& f) { f.strike = true; })},
        CharCase{"DoubleStrike", R"({\striked1 x})", with([](CharFormat& f) { f.strike = true; })},
        CharCase{"Capitals", R"({\caps x})", with([](CharFormat& f) { f.allCaps = true; })},
        CharCase{"SmallCapitals", R"({\scaps x})", with([](CharFormat& f) { f.smallCaps = true; })},
        CharCase{"Emboss", R"({\embo x})", with([](CharFormat& f) { f.emboss = true; })},
        CharCase{"EngraveOffByZero", R"(\impr a\impr0 x)", CharFormat{}},
        CharCase{"Engrave", R"({\impr1 x})", with([](CharFormat& f) { f.engrave = true; })},
        CharCase{"Superscript", R"({\super x})",
                 with([](CharFormat& f) { f.position = VerticalPosition::Superscript; })},
        CharCase{"Subscript", R"({\sub x})",
                 with([](CharFormat& f) { f.position = VerticalPosition::Subscript; })},
        CharCase{"RaisedIsSuperscript", R"({\up6 x})",
                 with([](CharFormat& f) { f.position = VerticalPosition::Superscript; })},
        CharCase{"NoSuperSub", R"(\super a\nosupersub x)", CharFormat{}},
        CharCase{"SizeInHalfPoints", R"({\fs21 x})",
                 with([](CharFormat& f) { f.halfPoints = 21; })},
        CharCase{"SizeZeroIsTheDefault", R"({\fs0 x})", CharFormat{}},
        CharCase{"HugeSizeClamped", R"({\fs99999999999 x})",
                 with([](CharFormat& f) { f.halfPoints = 3276; })},
        CharCase{"ColourFromTheTable", R"({\cf1 x})", with([](CharFormat& f) {
                     // Index 1, the first entry after the automatic one.
                     f.colour = Rgb{255, 0, 0};
                 })},
        CharCase{"FirstColourIsAuto", R"({\cf0 x})", CharFormat{}},
        CharCase{"ColourBeyondTheTable", R"({\cf9 x})", CharFormat{}},
        CharCase{"Highlight", R"({\highlight2 x})", with([](CharFormat& f) {
                     // Highlight numbers are looked up in the document's own colour table, so 2 is
                     // its blue.
                     f.background = Rgb{0, 0, 255};
                 })},
        CharCase{"CharacterShading", R"({\chcbpat1 x})", with([](CharFormat& f) {
                     // Shading ends up in the same field as a highlight.
                     f.background = Rgb{255, 0, 0};
                 })},
        CharCase{"HighlightZeroIsNone", R"(\highlight1 a\highlight0 x)", CharFormat{}},
        CharCase{"PlainResetsEverything",
                 R"(\b\i\ul\strike\super\caps\fs40\cf1\highlight2 \plain x)", CharFormat{}},
        CharCase{"GroupEndRestores", R"(\i{\b\cf1\fs40 a}x)",
                 with([](CharFormat& f) { f.italic = true; })},
        CharCase{"InnerGroupsInherit", R"({\b{\i{\ul x}}})",
                 with([](CharFormat& f) { f.bold = f.italic = f.underline = true; })}),
    [](const auto& info) { return std::string(info.param.name); });

// Each case brings a whole document, since some of them depend on how the paragraph or the
// document ends.
struct ParagraphCase {
    const char* name;
    const char* rtf;
    ParagraphFormat expected; // of the first paragraph
};

class ParagraphFormatting : public ::testing::TestWithParam<ParagraphCase> {};

TEST_P(ParagraphFormatting, OfTheFirstParagraph) {
    const StyledDocument doc = RtfReader::read(GetParam().rtf);
    const auto paragraphs = test::paragraphsOf(doc);
    // front() on an empty list is undefined, so the test has to stop here when no paragraph was
    // read.
    ASSERT_FALSE(paragraphs.empty());
    EXPECT_EQ(paragraphs.front()->format, GetParam().expected);
}

// The counterpart of with() for cases that differ from the default in alignment alone.
ParagraphFormat aligned(Alignment a) {
    ParagraphFormat f;
    f.alignment = a;
    return f;
}

// The positional values are alignment, left, right and first-line indent, then space before and
// after. Indents are held to 126720 either way, and a negative space becomes 0, as \sa-5 shows. A
// paragraph takes the format in effect at its \par: in {\qc x}\par the group has closed by then,
// so the paragraph is left-aligned. Text left over at the document's end makes a paragraph without
// a \par.
INSTANTIATE_TEST_SUITE_P(
    Words, ParagraphFormatting,
    ::testing::Values(
        ParagraphCase{"Left", R"({\rtf1\qc\ql x\par})", ParagraphFormat{}},
        ParagraphCase{"Centre", R"({\rtf1\qc x\par})", aligned(Alignment::Centre)},
        ParagraphCase{"Right", R"({\rtf1\qr x\par})", aligned(Alignment::Right)},
        ParagraphCase{"Justify", R"({\rtf1\qj x\par})", aligned(Alignment::Justify)},
        ParagraphCase{"DistributedIsJustified", R"({\rtf1\qd x\par})", aligned(Alignment::Justify)},
        ParagraphCase{"IndentsAndSpacing", R"({\rtf1\li720\ri360\fi-360\sb120\sa240 x\par})",
                      ParagraphFormat{Alignment::Left, 720, 360, -360, 120, 240}},
        ParagraphCase{"HugeIndentsClamped", R"({\rtf1\li99999999999\fi-99999999999\sa-5 x\par})",
                      ParagraphFormat{Alignment::Left, 126720, 0, -126720, 0, 0}},
        ParagraphCase{"PardResets", R"({\rtf1\qc\li100\sb50 \pard x\par})", ParagraphFormat{}},
        ParagraphCase{"FormatInEffectAtTheParagraphsEnd", R"({\rtf1{\qc x}\par})",
                      ParagraphFormat{}},
        ParagraphCase{"LastParagraphWithoutPar", R"({\rtf1\qr x})", aligned(Alignment::Right)}),
    [](const auto& info) { return std::string(info.param.name); });

// \par ends a paragraph but does not reset the format, so b is still centred; only \pard brings
// back the left alignment for c.
TEST(ParagraphFormatting, CarriesOnUntilPard) {
    const auto doc = RtfReader::read(R"({\rtf1\qc a\par b\par\pard c\par})");
    const auto paragraphs = test::paragraphsOf(doc);
    ASSERT_EQ(paragraphs.size(), 3u);
    EXPECT_EQ(paragraphs[0]->format.alignment, Alignment::Centre);
    EXPECT_EQ(paragraphs[1]->format.alignment, Alignment::Centre);
    EXPECT_EQ(paragraphs[2]->format.alignment, Alignment::Left);
}

// Runs are joined by equal format, not by group: a and {b} give "ab", {\b c}{\b d} give one bold
// "cd", and e starts a third run because bold has ended.
TEST(Runs, NeighboursWithOneFormatMerge) {
    const auto doc = RtfReader::read(R"({\rtf1 a{b}{\b c}{\b d}e})");
    const auto paragraphs = test::paragraphsOf(doc);
    ASSERT_EQ(paragraphs.size(), 1u);
    // The size is asserted before the runs are indexed, since a missing run would be read out of
    // bounds.
    ASSERT_EQ(paragraphs[0]->runs.size(), 3u);
    EXPECT_EQ(paragraphs[0]->runs[0].text, "ab");
    EXPECT_EQ(paragraphs[0]->runs[1].text, "cd");
    EXPECT_TRUE(paragraphs[0]->runs[1].format.bold);
    EXPECT_EQ(paragraphs[0]->runs[2].text, "e");
}

} // namespace
} // namespace tb::rtf
