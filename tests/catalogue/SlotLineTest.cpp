/*
 * Runs single catalogue lines through parseSlotLine and compares the kind and the five slot fields
 * with a table. The rows fix the order of the cuts: leading blanks go first, a semicolon at the
 * front then makes a comment, and otherwise the second semicolon splits off the style, a bar
 * splits off the suffix, and the first semicolon parts base name from title. The two file names
 * are built from the base name alone.
 */
#include "catalogue/CatalogueReader.h"
#include "support/RowName.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tb {
namespace {

using testing::PrintTo;

// One row of the table; its name becomes the last part of the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct SlotLineCase {
    const char* name;
    // A std::string, since some rows join their line from base21 and other text.
    std::string line;
    SlotLineKind kind;
    // Rows of kind Empty and Comment give {}, which demands that all five fields come back empty.
    AlbumSlot slot; // Title, CaptionSuffix, StyleFlags, PictureFile, PlaylistFile
};

// The leading :: is needed, because inside tb the name testing alone finds tb::testing.
class SlotLineTest : public ::testing::TestWithParam<SlotLineCase> {};

TEST_P(SlotLineTest, CutsTheLineIntoFields) {
    const SlotLineCase& c = GetParam();
    const SlotLine parsed = parseSlotLine(c.line);
    EXPECT_EQ(parsed.kind, c.kind);
    // The fields are compared one by one, so a failure names the field that differs.
    EXPECT_EQ(parsed.slot.Title, c.slot.Title);
    EXPECT_EQ(parsed.slot.CaptionSuffix, c.slot.CaptionSuffix);
    EXPECT_EQ(parsed.slot.StyleFlags, c.slot.StyleFlags);
    EXPECT_EQ(parsed.slot.PictureFile, c.slot.PictureFile);
    EXPECT_EQ(parsed.slot.PlaylistFile, c.slot.PlaylistFile);
}

// Adding one letter, as the row with "V" does, moves the code to 23, where it gives a blank. These
// lines have no semicolon, so the same text serves as title and base name and the result shows up
// in the file names too.
const std::string base21 = "ABCDEFGHIJKLMNOPQRSTU"; // 21 characters: "&NL" then stands at 22

// With no title the base name takes its place, as in "NAME;;B". Only the style is turned to upper
// case: "3;b" gives "3;B", while "pop" stays. A bar before the first semicolon takes the rest of
// the line as suffix, so "NA|ME;Title" gives title "NA" and suffix "ME;Title". Only the first &NL
// is replaced, in either case of letters, by a line break up to position 22 and a blank from 23
// on. Positions count characters after the leading blanks: the accented row has 21 before the
// code, though 41 bytes.
INSTANTIATE_TEST_SUITE_P(
    Lines, SlotLineTest,
    ::testing::Values(
        SlotLineCase{
            "NameAlone", "NAME", SlotLineKind::Entry, {"NAME", "", "", "NAME.BMP", "NAME.M3U"}},
        SlotLineCase{"AllFields",
                     "JAZZ;Jazz at Night|(2 CD);3i",
                     SlotLineKind::Entry,
                     {"Jazz at Night", "(2 CD)", "3I", "JAZZ.BMP", "JAZZ.M3U"}},
        SlotLineCase{"EmptyTitleWithStyle",
                     "NAME;;B",
                     SlotLineKind::Entry,
                     {"NAME", "", "B", "NAME.BMP", "NAME.M3U"}},
        SlotLineCase{"NothingAfterSecondSemicolon",
                     "NAME;Title;",
                     SlotLineKind::Entry,
                     {"Title", "", "", "NAME.BMP", "NAME.M3U"}},
        SlotLineCase{"BarBeforeOnlySemicolon",
                     "NAME|SUF;B",
                     SlotLineKind::Entry,
                     {"NAME", "SUF;B", "", "NAME.BMP", "NAME.M3U"}},
        SlotLineCase{"BarInsideBaseNameLosesTitle",
                     "NA|ME;Title",
                     SlotLineKind::Entry,
                     {"NA", "ME;Title", "", "NA.BMP", "NA.M3U"}},
        SlotLineCase{"BarAfterStyleStaysInStyle",
                     "NAME;Title;B|X",
                     SlotLineKind::Entry,
                     {"Title", "", "B|X", "NAME.BMP", "NAME.M3U"}},
        SlotLineCase{"ThirdSemicolonInStyle",
                     "NAME;Title;3;b",
                     SlotLineKind::Entry,
                     {"Title", "", "3;B", "NAME.BMP", "NAME.M3U"}},
        SlotLineCase{"BlankBeforeSemicolonInBaseName",
                     "ROCK ;Title",
                     SlotLineKind::Entry,
                     {"Title", "", "", "ROCK .BMP", "ROCK .M3U"}},
        SlotLineCase{"LeadingBlanksRemoved",
                     "   CLASSIC",
                     SlotLineKind::Entry,
                     {"CLASSIC", "", "", "CLASSIC.BMP", "CLASSIC.M3U"}},
        SlotLineCase{"TitleKeepsItsCase",
                     "pop;Pop Hits",
                     SlotLineKind::Entry,
                     {"Pop Hits", "", "", "pop.BMP", "pop.M3U"}},
        SlotLineCase{"EmptyLine", "", SlotLineKind::Empty, {}},
        SlotLineCase{"BlanksOnly", "     ", SlotLineKind::Empty, {}},
        SlotLineCase{"Comment", "; one comment line", SlotLineKind::Comment, {}},
        SlotLineCase{"CommentAfterBlanks", "   ;ROCK;Rock", SlotLineKind::Comment, {}},
        SlotLineCase{"TabIsNoBlank",
                     "\tROCK",
                     SlotLineKind::Entry,
                     {"\tROCK", "", "", "\tROCK.BMP", "\tROCK.M3U"}},
        SlotLineCase{"LineBreakCodeAloneIsAnEntry",
                     "&NL",
                     SlotLineKind::Entry,
                     {"\r\n", "", "", "\r\n.BMP", "\r\n.M3U"}},
        SlotLineCase{"LineBreakEarly",
                     "POP;Pop Hits of the&NLNineties",
                     SlotLineKind::Entry,
                     {"Pop Hits of the\r\nNineties", "", "", "POP.BMP", "POP.M3U"}},
        SlotLineCase{"LineBreakLateInLowerCase",
                     "SOUNDTRACKS;Great Film Music&nlVolume 1",
                     SlotLineKind::Entry,
                     {"Great Film Music Volume 1", "", "", "SOUNDTRACKS.BMP", "SOUNDTRACKS.M3U"}},
        SlotLineCase{"LineBreakAtPosition22",
                     base21 + "&NLx",
                     SlotLineKind::Entry,
                     {base21 + "\r\nx", "", "", base21 + "\r\nx.BMP", base21 + "\r\nx.M3U"}},
        SlotLineCase{"LineBreakAtPosition23",
                     base21 + "V&NLx",
                     SlotLineKind::Entry,
                     {base21 + "V x", "", "", base21 + "V x.BMP", base21 + "V x.M3U"}},
        SlotLineCase{"PositionCountsAfterLeadingBlanks",
                     "   " + base21 + "&nLx",
                     SlotLineKind::Entry,
                     {base21 + "\r\nx", "", "", base21 + "\r\nx.BMP", base21 + "\r\nx.M3U"}},
        // 4 + 17 characters before the code, but twice as many bytes.
        SlotLineCase{
            "PositionCountsCharactersNotBytes",
            "\u00c4\u00d6\u00dc;\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2"
            "\u00ee\u00ef\u00f4\u00f9\u00fb\u00e7\u00f1&NLx",
            SlotLineKind::Entry,
            {"\u00e4\u00f6\u00fc\u00df\u00e9\u00e8\u00ea\u00eb\u00e0\u00e2\u00ee\u00ef\u00f4"
             "\u00f9\u00fb\u00e7\u00f1\r\nx",
             "", "", "\u00c4\u00d6\u00dc.BMP", "\u00c4\u00d6\u00dc.M3U"}},
        SlotLineCase{"SecondLineBreakCodeStays",
                     "A;One&NLTwo&NLThree",
                     SlotLineKind::Entry,
                     {"One\r\nTwo&NLThree", "", "", "A.BMP", "A.M3U"}},
        SlotLineCase{"LineBreakInsideBaseName",
                     "PO&NLP;Title",
                     SlotLineKind::Entry,
                     {"Title", "", "", "PO\r\nP.BMP", "PO\r\nP.M3U"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb
