// The RTF that RichEdit is given: read back by the program's own reader it says what the disc's
// notes said, within the bounds of a page.
#include "views/win32/RichEditDocument.h"

#include "richtext/RtfReader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tb {
namespace {

using rtf::RtfReader;

// The document's text, one paragraph a line (table cells' paragraphs too).
void textsOf(const std::vector<rtf::Block>& blocks, std::vector<std::string>& out) {
    // Cells hold blocks of their own, so the walk calls itself for each cell and nested tables
    // come out in reading order. A block that is neither paragraph nor table adds nothing.
    for (const rtf::Block& b : blocks) {
        if (const rtf::Paragraph* p = b.paragraph()) {
            out.push_back(p->text());
        } else if (const rtf::Table* t = b.table()) {
            for (const rtf::TableRow& row : t->rows) {
                for (const rtf::TableCell& cell : row.cells) {
                    textsOf(cell.blocks, out);
                }
            }
        }
    }
}

std::vector<std::string> texts(const rtf::StyledDocument& d) {
    std::vector<std::string> out;
    textsOf(d.blocks, out);
    return out;
}

// Reads the notes, writes them again with richEditRtf and parses the result with the same reader;
// no RichEdit control takes part. Pass reports to collect the messages given while writing; with
// null they are dropped.
rtf::StyledDocument throughRichEdit(const std::string& rtfFile,
                                    std::vector<std::string>* reports = nullptr) {
    const std::string written =
        win32::richEditRtf(RtfReader::read(rtfFile), [reports](const std::string& m) {
            if (reports != nullptr) {
                reports->push_back(m);
            }
        });
    EXPECT_TRUE(RtfReader::isRtf(written));
    return RtfReader::read(written);
}

TEST(RichEditDocumentTest, TextIsEscapedAsRtfWritesIt) {
    struct Row {
        const char* name;
        std::string text;
        std::string rtf;
    };
    for (const Row& row : {
             Row{"Plain", "Plain words", "Plain words"},
             Row{"Specials", "a\\b{c}", "a\\\\b\\{c\\}"},
             Row{"Latin", "caf\u00e9", "caf\\u233?"},
             Row{"PastSixteenBits", "\U0001F600", "\\u-10179?\\u-8704?"},
             Row{"HighInSixteenBits", "\uFFFD", "\\u-3?"},
             Row{"BreakAndTab", "a\nb\tc", "a\\line b\\tab c"},
             Row{"ControlLeftOut",
                 std::string("a\x01"
                             "b"),
                 "ab"},
         }) {
        EXPECT_EQ(win32::rtfText(row.text), row.rtf) << row.name;
    }
}

TEST(RichEditDocumentTest, ReadBackItSaysWhatTheNotesSaid) {
    const std::string notes =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}"
        "{\\colortbl;\\red200\\green10\\blue20;}"
        "\\pard\\qc\\f1\\fs36\\b Title \\u8212? \\b0\\i caf\\'e9\\i0\\par"
        "\\pard\\li720\\fi-360\\cf1\\ul red underlined\\ul0\\cf0\\strike  gone\\strike0\\par"
        "\\trowd\\cellx1000\\cellx2000 \\intbl one\\cell two\\cell\\row"
        "\\pard after the table\\par}";
    const rtf::StyledDocument original = RtfReader::read(notes);
    const rtf::StyledDocument shown = throughRichEdit(notes);
    // Both sides come from the same reader, so this compares what writing changed, whatever the
    // reader makes of the source.
    EXPECT_EQ(texts(shown), texts(original));
    ASSERT_GE(shown.blocks.size(), 2u);
    const rtf::Paragraph& title = *shown.blocks[0].paragraph();
    EXPECT_EQ(title.format.alignment, rtf::Alignment::Centre);
    ASSERT_GE(title.runs.size(), 2u);
    EXPECT_TRUE(title.runs[0].format.bold);
    // \fs counts half points, so 36 is 18 point type.
    EXPECT_EQ(title.runs[0].format.halfPoints, 36);
    ASSERT_NE(shown.fontOf(title.runs[0].format), nullptr);
    EXPECT_EQ(shown.fontOf(title.runs[0].format)->name, "Arial");
    // The last run is checked rather than a fixed index, since the writer may divide the text into
    // more runs.
    EXPECT_TRUE(title.runs.back().format.italic);
    const rtf::Paragraph& second = *shown.blocks[1].paragraph();
    EXPECT_EQ(second.format.leftIndent, 720);
    // Negative against a left indent of 720 twips: a hanging first line that starts at 360.
    EXPECT_EQ(second.format.firstIndent, -360);
    EXPECT_TRUE(second.runs[0].format.underline);
    ASSERT_TRUE(second.runs[0].format.colour);
    // \cf1 is the first colour given, because the lone semicolon opening the table is entry 0, the
    // automatic colour.
    EXPECT_EQ(*second.runs[0].format.colour, (rtf::Rgb{200, 10, 20}));
    EXPECT_TRUE(second.runs.back().format.strike);
    EXPECT_NE(shown.blocks[2].table(), nullptr);
}

TEST(RichEditDocumentTest, LongParagraphGetsBreakPointsAndEndsInAnEllipsis) {
    const std::string word(30000, 'x');
    const rtf::StyledDocument shown = throughRichEdit("{\\rtf1 " + word + "\\par short\\par}");
    const std::vector<std::string> t = texts(shown);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1], "short");
    const std::string zeroWidthSpace = "\u200B";
    // Compared as UTF-8 bytes: 256 + 3 + 256 = 515, the break point taking three.
    const std::string expectedStart =
        std::string(256, 'x') + zeroWidthSpace + std::string(256, 'x');
    EXPECT_EQ(t[0].substr(0, expectedStart.size()), expectedStart);
    // The x right before the ellipsis shows that the cut leaves no break point there: 10,000 is 39
    // runs of 256 and 16 over.
    EXPECT_TRUE(t[0].ends_with("x\u2026"));
    // 10,000 characters of the word shown, with a break point after every 256.
    std::size_t xs = 0;
    // Counting bytes is enough, as no byte of a multi-byte UTF-8 character can equal an ASCII x.
    for (const char c : t[0]) {
        xs += c == 'x' ? 1 : 0;
    }
    EXPECT_EQ(xs, 10000u);
}

TEST(RichEditDocumentTest, PageEndsInAnEllipsisPastItsParagraphs) {
    std::string notes = "{\\rtf1 ";
    for (int i = 0; i < 25000; ++i) {
        notes += "p\\par ";
    }
    const std::vector<std::string> t = texts(throughRichEdit(notes + "}"));
    // The 20,000 paragraphs a page may show, plus one holding only the ellipsis; the other 5,000
    // are dropped.
    ASSERT_EQ(t.size(), 20001u);
    EXPECT_EQ(t[19999], "p");
    EXPECT_EQ(t.back(), "\u2026");
}

// The data stops inside the IHDR chunk, with no pixels at all, so the budget has to be reckoned
// from the stated size: 0x1388 is 5000, and 5000 * 5000 * 4 bytes makes 100 MB. Two pictures come
// to 200 MB and fit; a third would make 300.
TEST(RichEditDocumentTest, PicturesPastThePagesBudgetAreLeftOutAndReported) {
    // PNG headers of 5000 x 5000 pixels: 100 MB decoded each, of a page's 256 MB.
    const std::string png =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x13\x88\0\0\x13\x88", 24) +
        std::string("\x08\x02\0\0\0", 5);
    std::string hex;
    for (const char c : png) {
        static constexpr char Digits[] = "0123456789abcdef";
        // Without the cast a byte such as 0x89 could be negative where char is signed, and the
        // shift would give an index before the table.
        hex += Digits[static_cast<unsigned char>(c) >> 4];
        hex += Digits[static_cast<unsigned char>(c) & 15];
    }
    std::string notes = "{\\rtf1 ";
    for (int i = 0; i < 3; ++i) {
        notes += "{\\pict\\pngblip " + hex + "}";
    }
    std::vector<std::string> reports;
    const rtf::StyledDocument shown = throughRichEdit(notes + "\\par}", &reports);
    EXPECT_EQ(shown.pictures.size(), 2u);
    // One message for the one picture dropped; the two kept cause none.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("left out"), std::string::npos) << reports[0];
}

TEST(RichEditDocumentTest, PlainTextLinesAreBoundedLikeParagraphs) {
    // Line ends go between lines only: the empty line stays as two in a row, and none follows the
    // last.
    EXPECT_EQ(win32::shownPlainText({"one", "", "three"}), L"one\r\n\r\nthree");
    const std::wstring shown = win32::shownPlainText({std::string(20000, 'y'), "next"});
    EXPECT_EQ(shown.substr(0, 257), std::wstring(256, L'y') + L'\u200B');
    // A cut line keeps its line end, so the next one still starts on its own.
    EXPECT_TRUE(shown.ends_with(L"y\u2026\r\nnext"));
    // Characters past sixteen bits stay whole.
    EXPECT_EQ(win32::shownPlainText({"\U0001F600"}), L"\U0001F600");
}

} // namespace
} // namespace tb
