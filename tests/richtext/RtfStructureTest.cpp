// Tables, list markers, fields and pictures: the parts of a document beyond runs of text.
#include "ReadHelpers.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

// RTF with tables, lists, fields and pictures is read and the resulting StyledDocument is checked
// piece by piece. Tables sit among the document's blocks, and their cells hold blocks again, so a
// table can lie inside a cell; onlyTable fetches the first top-level one and cellText condenses a
// cell for comparison. Links and pictures are kept apart from the text: a run's format leads to
// its link through linkOf, and a run's picture is an index into doc.pictures.
const Table& onlyTable(const StyledDocument& doc) {
    for (const Block& block : doc.blocks) {
        if (const Table* t = block.table()) {
            return *t;
        }
    }
    ADD_FAILURE() << "no table";
    // Static, so the returned reference stays valid after the failure is recorded. It has no rows,
    // which is why callers assert the row count before indexing.
    static const Table none;
    return none;
}

// Paragraphs are joined by a slash and a nested table shows as a fixed word, so "b1/b2" means two
// paragraphs in one cell.
std::string cellText(const TableCell& cell) {
    std::string out;
    for (const Block& block : cell.blocks) {
        if (const Paragraph* p = block.paragraph()) {
            out += (out.empty() ? "" : "/") + p->text();
        } else {
            out += "[table]";
        }
    }
    return out;
}

TEST(Tables, RowsOfCellsWithTheirWidths) {
    const auto doc =
        RtfReader::read(R"({\rtf1 before\par)"
                        R"(\trowd\trleft100\cellx1000\cellx3000 \intbl a\cell b1\par b2\cell\row)"
                        R"(\trowd\cellx1500\cellx3000 \intbl c\cell d\cell\row)"
                        R"(\pard after\par})");
    // Three blocks mean that the two adjacent rows were gathered into one table although each has
    // its own \trowd.
    ASSERT_EQ(doc.blocks.size(), 3u);
    ASSERT_NE(doc.blocks[0].paragraph(), nullptr);
    EXPECT_EQ(doc.blocks[0].paragraph()->text(), "before");
    ASSERT_NE(doc.blocks[2].paragraph(), nullptr);
    EXPECT_EQ(doc.blocks[2].paragraph()->text(), "after");
    const Table& table = onlyTable(doc);
    ASSERT_EQ(table.rows.size(), 2u);
    ASSERT_EQ(table.rows[0].cells.size(), 2u);
    EXPECT_EQ(cellText(table.rows[0].cells[0]), "a");
    EXPECT_EQ(cellText(table.rows[0].cells[1]), "b1/b2");
    // \cellx gives a cell's right edge, so widths are differences: 1000 - 100 from \trleft is 900,
    // and 3000 - 1000 is 2000.
    EXPECT_EQ(table.rows[0].cells[0].width, 900);
    EXPECT_EQ(table.rows[0].cells[1].width, 2000);
    // The new \trowd drops the earlier \trleft, so the first width is 1500 - 0.
    EXPECT_EQ(table.rows[1].cells[0].width, 1500);
    // As text, cells are separated by a tab and a row ends in a line feed.
    EXPECT_EQ(test::textOf(R"({\rtf1\trowd\cellx1\cellx2\intbl a\cell b\cell\row})"), "a\tb\n");
}

// Cells come from \cell itself, with or without \intbl. Text still open at \row becomes a last
// cell, and the end of the document closes an unfinished row. A \row with no cell before it adds
// nothing.
TEST(Tables, CellsWithoutIntblOrRowEnd) {
    struct Case {
        const char* name;
        const char* rtf;
        const char* text;
    } cases[] = {
        {"CellImpliesATable", R"({\rtf1 a\cell b\cell\row after})", "a\tb\nafter\n"},
        {"TextBeforeRowIsALastCell", R"({\rtf1\intbl a\cell b\row})", "a\tb\n"},
        {"RowNeverEnded", R"({\rtf1\intbl a\cell b\cell})", "a\tb\n"},
        {"IntblAfterTheText", R"({\rtf1 a\intbl\cell b\intbl\cell\row})", "a\tb\n"},
        {"RowWithoutCellsIsNothing", R"({\rtf1 a\par\row b})", "a\nb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test::textOf(c.rtf), c.text);
    }
}

TEST(Tables, NestedTableInACell) {
    // Word's form: the inner rows end in \nestrow inside \nesttableprops.
    const auto doc = RtfReader::read(
        R"({\rtf1\trowd\cellx5000\cellx9000)"
        R"(\pard\intbl outer1\cell)"
        R"(\pard\intbl\itap2 i1\nestcell i2\nestcell)"
        R"({\*\nesttableprops\trowd\cellx2000\cellx4000\nestrow}{\nonesttables fallback\par})"
        R"(\pard\intbl\itap1 \cell\row})");
    const Table& table = onlyTable(doc);
    ASSERT_EQ(table.rows.size(), 1u);
    ASSERT_EQ(table.rows[0].cells.size(), 2u);
    EXPECT_EQ(cellText(table.rows[0].cells[0]), "outer1");
    const TableCell& outer = table.rows[0].cells[1];
    // The inner table comes first, then the paragraph that the closing \cell ends.
    ASSERT_EQ(outer.blocks.size(), 2u);
    const Table* inner = outer.blocks[0].table();
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->rows.size(), 1u);
    ASSERT_EQ(inner->rows[0].cells.size(), 2u);
    EXPECT_EQ(cellText(inner->rows[0].cells[1]), "i2");
    // 4000 - 2000. The inner \cellx values follow the cell texts, so widths can be given to the
    // cells no sooner than \nestrow.
    EXPECT_EQ(inner->rows[0].cells[1].width, 2000);
    // The \nonesttables group repeats the content for readers without nested tables; showing it
    // would double the text.
    EXPECT_EQ(dumpText(doc).find("fallback"), std::string::npos);
}

// A merge word applies to the next \cellx. Cells merged into another stay in the row as empty
// cells, so an index still means the same column in both rows: cells[2] starts the vertical merge
// above and continues it below.
TEST(Tables, MergedCellsAreMarked) {
    const auto doc = RtfReader::read(
        R"({\rtf1\trowd\clmgf\cellx1000\clmrg\cellx2000\clvmgf\cellx3000)"
        R"(\intbl a\cell\cell b\cell\row)"
        R"(\trowd\cellx1000\cellx2000\clvmrg\cellx3000\intbl c\cell d\cell\cell\row})");
    const Table& table = onlyTable(doc);
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[0].cells[0].horizontalMerge, CellMerge::First);
    EXPECT_EQ(table.rows[0].cells[1].horizontalMerge, CellMerge::Continue);
    EXPECT_EQ(table.rows[0].cells[2].verticalMerge, CellMerge::First);
    EXPECT_EQ(table.rows[1].cells[2].verticalMerge, CellMerge::Continue);
    // \trowd also clears the merge marks of the row before.
    EXPECT_EQ(table.rows[1].cells[0].horizontalMerge, CellMerge::None);
}

// In the Symbol font \'b7 maps to U+2022. The marker's \tab belongs to the marker run, so the body
// starts directly at "first".
TEST(Lists, MarkerRunsComeFirst) {
    const auto doc = RtfReader::read(R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}})"
                                     R"({\listtext\pard\plain\f1\'b7\tab}\ls1\li720 first\par)"
                                     R"({\pntext 2.\tab}second\par})");
    const auto paragraphs = test::paragraphsOf(doc);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0]->markerRuns, 1u);
    EXPECT_EQ(paragraphs[0]->runs[0].text, "\u2022\t");
    EXPECT_EQ(paragraphs[0]->bodyText(), "first");
    EXPECT_EQ(paragraphs[0]->format.leftIndent, 720);
    EXPECT_EQ(paragraphs[1]->runs[0].text, "2.\t");
    EXPECT_EQ(paragraphs[1]->bodyText(), "second");
}

// \pntxtb supplies the bullet and \pnf1 its font, where \'b7 is a bullet. One definition serves
// "one" and "two", and \pard ends it before "three".
TEST(Lists, OldStyleBulletWithoutItsText) {
    const auto doc = RtfReader::read(
        R"({\rtf1{\fonttbl{\f1 Symbol;}}{\*\pn\pnlvlblt\pnf1{\pntxtb \'b7}}one\par two\par)"
        R"(\pard three\par{\pntext \'95\tab}{\*\pn\pnlvlblt{\pntxtb x}}four\par})");
    const auto paragraphs = test::paragraphsOf(doc);
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_EQ(paragraphs[0]->text(), "\u2022\tone");
    EXPECT_EQ(paragraphs[1]->text(), "\u2022\ttwo") << "a list lasts until \\pard";
    EXPECT_EQ(paragraphs[2]->markerRuns, 0u);
    EXPECT_EQ(paragraphs[3]->text(), "\u2022\tfour") << "the file's own marker wins";
}

// In these raw strings \\o and \\l are RTF's escaped backslashes, so the field instruction itself
// contains \o and \l. The \l switch names a place in the document, which is stored with a leading
// "#".
TEST(Fields, HyperlinkResultIsALink) {
    const auto doc = RtfReader::read(
        R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://example.com/a b" \\o "tip"}})"
        R"({\fldrslt{\ul\cf1 the site}}} and {\field{\*\fldinst HYPERLINK \\l "part2"})"
        R"({\fldrslt part 2}}.})");
    EXPECT_EQ(dumpText(doc), "see the site and part 2.\n");
    // Qualified because the test class inherits a member function called Run from testing::Test,
    // which would hide the type.
    const rtf::Run* site = test::runWith(doc, "the site");
    const rtf::Run* part = test::runWith(doc, "part 2");
    const rtf::Run* plain = test::runWith(doc, "see");
    // runWith returns null when the text is not found, so all three are checked before use.
    ASSERT_TRUE(site && part && plain);
    ASSERT_NE(doc.linkOf(site->format), nullptr);
    EXPECT_EQ(*doc.linkOf(site->format), "http://example.com/a b");
    EXPECT_TRUE(site->format.underline);
    ASSERT_NE(doc.linkOf(part->format), nullptr);
    EXPECT_EQ(*doc.linkOf(part->format), "#part2");
    EXPECT_EQ(doc.linkOf(plain->format), nullptr);
}

TEST(Fields, OtherFieldsShowTheirResult) {
    EXPECT_EQ(test::textOf(R"({\rtf1 page {\field{\*\fldinst PAGE}{\fldrslt 7}} of 9})"),
              "page 7 of 9\n");
    const auto doc = RtfReader::read(R"({\rtf1{\field{\*\fldinst PAGE}{\fldrslt 7}}})");
    ASSERT_NE(test::runWith(doc, "7"), nullptr);
    // -1 is the index of no link: a field other than HYPERLINK leaves its result as ordinary text.
    EXPECT_EQ(test::runWith(doc, "7")->format.link, -1);
}

TEST(Fields, SymbolFieldWithoutResultShowsItsCharacter) {
    EXPECT_EQ(test::textOf(R"({\rtf1 ({\field{\*\fldinst SYMBOL 74 \\f "Wingdings"}{\fldrslt}}))"),
              "(\u263a)\n");
    EXPECT_EQ(test::textOf(R"({\rtf1{\field{\*\fldinst SYMBOL 0x61 \\f "Symbol" \\s 14}}})"),
              "\u03b1\n");
    EXPECT_EQ(test::textOf(R"({\rtf1{\field{\*\fldinst SYMBOL 8364 \\u}}})"), "\u20ac\n");
    EXPECT_EQ(test::textOf(R"({\rtf1{\field{\*\fldinst SYMBOL 74 \\f "Wingdings"}{\fldrslt J}}})"),
              "J\n")
        << "a result that shows something stands";
    const auto doc =
        RtfReader::read(R"({\rtf1{\field{\*\fldinst SYMBOL 97 \\f "Symbol" \\s 14}}})");
    ASSERT_NE(test::runWith(doc, "\u03b1"), nullptr);
    // \s is in points and the format in half points: 14 becomes 28.
    EXPECT_EQ(test::runWith(doc, "\u03b1")->format.halfPoints, 28);
    EXPECT_EQ(doc.fontOf(test::runWith(doc, "\u03b1")->format)->name, "Symbol");
}

// A 1x1 PNG's bytes, as hex: the reader keeps them as they are, for the viewer to decode.
constexpr const char* pngHex = "89504e470d0a1a0a0000000d49484452";

TEST(Pictures, PngAndJpegKeptWithTheirGoalSize) {
    const auto doc = RtfReader::read(std::string(R"({\rtf1 a{\pict\pngblip\picw4\pich2)") +
                                     R"(\picwgoal1440\pichgoal720 )" + pngHex +
                                     R"(}b{\pict\jpegblip\picw10\pich20\picscalex50 ffd8ff}})");
    ASSERT_EQ(doc.pictures.size(), 2u);
    EXPECT_EQ(doc.pictures[0].format, Picture::Format::Png);
    // The 32 hex digits make 16 bytes; the length is given because the data contains NULs.
    EXPECT_EQ(doc.pictures[0].data, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    EXPECT_EQ(doc.pictures[0].width, 1440);
    EXPECT_EQ(doc.pictures[0].height, 720);
    EXPECT_EQ(doc.pictures[1].format, Picture::Format::Jpeg);
    EXPECT_EQ(doc.pictures[1].data, "\xff\xd8\xff");
    // No goal: 15 twips a pixel, then the scale.
    EXPECT_EQ(doc.pictures[1].width, 75);
    // 20 * 15 is 300, untouched by \picscalex, which scales the width alone.
    EXPECT_EQ(doc.pictures[1].height, 300);
    const auto paragraphs = test::paragraphsOf(doc);
    ASSERT_EQ(paragraphs.size(), 1u);
    ASSERT_EQ(paragraphs[0]->runs.size(), 4u);
    // Each picture takes a run of its own between the text runs, and that run adds nothing to
    // text().
    EXPECT_EQ(paragraphs[0]->runs[1].picture, 0);
    EXPECT_EQ(paragraphs[0]->runs[3].picture, 1);
    EXPECT_EQ(paragraphs[0]->text(), "ab");
}

// The four bytes after \bin4 are a closing brace, an opening brace, a backslash and 0x01. They
// must be taken by count, since parsing them would close the group early. The \nonshppict copy is
// skipped, so one picture remains.
TEST(Pictures, BinaryDataAndShapePictures) {
    const auto doc = RtfReader::read(
        "{\\rtf1{\\*\\shppict{\\pict\\pngblip\\bin4 }{\\\x01}}{\\nonshppict{\\pict\\pngblip 00}}}");
    ASSERT_EQ(doc.pictures.size(), 1u);
    EXPECT_EQ(doc.pictures[0].data, "}{\\\x01");
}

// A picture is dropped for its format, for lack of data, or for its place: hidden text, a list
// marker or another picture's group.
TEST(Pictures, LeftOutWhereTheyCannotShow) {
    struct Case {
        const char* name;
        const char* rtf;
    } cases[] = {
        {"Metafile", R"({\rtf1{\pict\wmetafile8 0102}})"},
        {"NoData", R"({\rtf1{\pict\pngblip}})"},
        {"Hidden", R"({\rtf1{\v{\pict\pngblip 0102}}})"},
        {"InAListMarker", R"({\rtf1{\listtext{\pict\pngblip 0102}}x})"},
        {"InsideAnotherPicture", R"({\rtf1{\pict\wmetafile8{\pict\pngblip 0102}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RtfReader::read(c.rtf).pictures.empty());
    }
}

} // namespace
} // namespace tb::rtf
