// Tables: rows of cells with their widths, merged and nested cells, and the forms writers use.
#include "ReadHelpers.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

// Returns the first table at the top level of the document. When there is none the failure is
// recorded and an empty static table returned, so the reference stays valid and a caller's check
// on the row count fails cleanly.
const Table& onlyTable(const StyledDocument& doc) {
    for (const Block& block : doc.blocks) {
        if (const Table* t = block.table()) {
            return *t;
        }
    }
    ADD_FAILURE() << "no table";
    static const Table none;
    return none;
}

// Joins paragraphs with a slash, so a cell holding b1 and b2 reads "b1/b2". A nested table shows
// only as "[table]", without its contents.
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
    // and 3000 - 1000 is 2000. The second row has no \trleft and measures from 0, so its first
    // cell is 1500 wide.
    EXPECT_EQ(table.rows[0].cells[0].width, 900);
    EXPECT_EQ(table.rows[0].cells[1].width, 2000);
    EXPECT_EQ(table.rows[1].cells[0].width, 1500);
    EXPECT_EQ(test::textOf(R"({\rtf1\trowd\cellx1\cellx2\intbl a\cell b\cell\row})"), "a\tb\n");
}

// A \cell is enough to start a table, text still pending at \row becomes the last cell, and the
// end of the input closes an open row. A \row with no cells before it adds nothing.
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
        // Adds the row's name to a failure message, since all rows share one EXPECT line.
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
    // The inner table comes first; the second block is what the closing \itap1 \cell leaves after
    // it.
    ASSERT_EQ(outer.blocks.size(), 2u);
    const Table* inner = outer.blocks[0].table();
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->rows.size(), 1u);
    ASSERT_EQ(inner->rows[0].cells.size(), 2u);
    EXPECT_EQ(cellText(inner->rows[0].cells[1]), "i2");
    // The inner row's edges come after its cells, in \nesttableprops, and must still reach them:
    // 4000 - 2000 is 2000.
    EXPECT_EQ(inner->rows[0].cells[1].width, 2000);
    // \nonesttables holds a substitute for readers that cannot nest tables, so showing it here
    // would repeat the row's end as stray text.
    EXPECT_EQ(dumpText(doc).find("fallback"), std::string::npos);
}

// Merge words apply to the cell ended by the next \cellx. Merged cells are not removed: each row
// keeps its three cells, so the indexes below match the \cellx order.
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
    // The second \trowd starts from clean definitions, so \clmgf from the first row does not carry
    // over.
    EXPECT_EQ(table.rows[1].cells[0].horizontalMerge, CellMerge::None);
}

} // namespace
} // namespace tb::rtf
