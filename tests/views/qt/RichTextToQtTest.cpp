// The styled document as the rich-text box's QTextDocument.
#include "views/qt/RichTextToQt.h"

#include "forms/Units.h"
#include "richtext/RtfReader.h"
#include "support/JpegFile.h"
#include "views/qt/ShownText.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFragment>
#include <QTextLayout>
#include <QTextTable>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tb {
namespace {

// Tests how RTF and plain text become a QTextDocument, and how a QTextEdit then shows it.
// Structural tests parse RTF through fromRtf into a bare document and read back its formats,
// blocks, tables and image resources. Tests of what is seen go through draw, which paints a box
// offscreen and returns its picture with the line rectangles, and leftmost then searches that
// picture for pixels of a given colour. The remaining tests fill a QTextEdit directly, to cover
// layout limits, plain text and what survives when content is replaced. Each test makes its own
// documents and boxes, so the tests share no state and need no order.
std::string repeated(const std::string& s, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += s;
    }
    return out;
}

// Parses and fills in one step, without a widget, so tests built on it see the document's
// structure and not a layout. The document may already hold text: the page-bounds test fills the
// same one twice.
QTextDocument* fromRtf(QTextDocument& doc, const std::string& rtf) {
    fillTextDocument(doc, rtf::RtfReader::read(rtf));
    return &doc;
}

// The character format at the first occurrence of text.
QTextCharFormat formatAt(QTextDocument& doc, const QString& text) {
    // The search takes the first match, even inside a longer word, and ignores case. A word looked
    // up here must therefore not occur earlier in the test's text with another format.
    const QTextCursor found = doc.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(&doc);
    // A cursor's charFormat describes the character before it, so the position is one past the
    // start of the match. At the start itself, in mid-paragraph, it would give the format of the
    // text in front.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

TEST(RichTextToQt, CharacterFormats) {
    QTextDocument doc;
    // The colour table opens with an empty entry 0, so \cf1 is the red and \highlight2 the green.
    // \fs counts half points: \fs24 is 12 pt and \fs36 is 18 pt. The groups in braces end each
    // format before the next word.
    fromRtf(doc, R"({\rtf1{\fonttbl{\f0\froman Times New Roman;}{\f1\fmodern Courier New;}})"
                 R"({\colortbl;\red255\green0\blue0;\red0\green128\blue0;})"
                 R"(\f0\fs24 plain {\b bold} {\i italic} {\ul under} {\strike struck})"
                 R"( {\f1\fs36 big} {\cf1\highlight2 red} {\super up} {\sub down} {\caps caps}})");
    EXPECT_EQ(doc.toPlainText(), "plain bold italic under struck big red up down caps");
    const QTextCharFormat plain = formatAt(doc, "plain");
    EXPECT_EQ(plain.fontFamilies().toStringList(), QStringList{"Times New Roman"});
    EXPECT_EQ(plain.fontPointSize(), 12);
    EXPECT_EQ(plain.fontWeight(), QFont::Normal);
    EXPECT_FALSE(plain.fontItalic());
    // Text without a colour of its own must carry no brush at all, which leaves the colour to the
    // palette of the box that shows it.
    EXPECT_FALSE(plain.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_EQ(formatAt(doc, "bold").fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(doc, "italic").fontItalic());
    EXPECT_TRUE(formatAt(doc, "under").fontUnderline());
    EXPECT_TRUE(formatAt(doc, "struck").fontStrikeOut());
    const QTextCharFormat big = formatAt(doc, "big");
    EXPECT_EQ(big.fontPointSize(), 18);
    EXPECT_EQ(big.fontFamilies().toStringList(), QStringList{"Courier New"});
    EXPECT_EQ(big.fontStyleHint(), QFont::TypeWriter);
    const QTextCharFormat red = formatAt(doc, "red");
    EXPECT_EQ(red.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(red.background().color(), QColor(0, 128, 0));
    EXPECT_EQ(formatAt(doc, "up").verticalAlignment(), QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatAt(doc, "down").verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatAt(doc, "caps").fontCapitalization(), QFont::AllUppercase);
}

TEST(RichTextToQt, ParagraphFormatsInPixels) {
    QTextDocument doc;
    // At 15 twips to the pixel, \li1500 is 100 px, \ri300 is 20, \fi-750 is -50, \sb150 is 10 and
    // \sa450 is 30. \pard resets the paragraph format, so nothing carries over from one paragraph
    // to the next.
    fromRtf(doc, R"({\rtf1\qc centred\par\pard\qr\li1500\ri300\fi-750\sb150\sa450 right\par)"
                 R"(\pard\qj\li-600\fi-300 justified\line second line\par})");
    // The last \par ends the third paragraph and does not open an empty fourth.
    ASSERT_EQ(doc.blockCount(), 3);
    const QTextBlockFormat centred = doc.findBlockByNumber(0).blockFormat();
    EXPECT_EQ(centred.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    const QTextBlockFormat right = doc.findBlockByNumber(1).blockFormat();
    EXPECT_EQ(right.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_DOUBLE_EQ(right.leftMargin(), 1500.0 / TwipsPerPixel);
    EXPECT_DOUBLE_EQ(right.rightMargin(), 300.0 / TwipsPerPixel);
    EXPECT_DOUBLE_EQ(right.textIndent(), -750.0 / TwipsPerPixel);
    EXPECT_DOUBLE_EQ(right.topMargin(), 150.0 / TwipsPerPixel);
    EXPECT_DOUBLE_EQ(right.bottomMargin(), 450.0 / TwipsPerPixel);
    const QTextBlock justified = doc.findBlockByNumber(2);
    EXPECT_EQ(justified.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignJustify);
    // Text that would hang out of the box's left edge starts at it.
    EXPECT_DOUBLE_EQ(justified.blockFormat().leftMargin(), 0);
    // Both \li-600 and \fi-300 come out as 0. The paragraph before keeps its negative first-line
    // indent because 100 - 50 still lies inside the box.
    EXPECT_DOUBLE_EQ(justified.blockFormat().textIndent(), 0);
    // \line breaks the line within the paragraph, so both lines sit in one block with a line
    // separator between them.
    EXPECT_EQ(justified.text(), QString("justified") + QChar::LineSeparator + "second line");
}

// The rich text as the box draws it, in a frameless box of that width with no document margin,
// laid out and painted offscreen.
struct Drawn {
    QImage image;
    std::vector<QRect> lines; // every line of every paragraph, top to bottom, in image pixels
};

// Fills a real box, shows it and lets the events run, so that layout and painting are done before
// the grab. The fixed black on white palette keeps the colour tests below independent of the
// desktop's theme. The box is 400 px high, so lines further down get a rectangle but have no
// pixels in the image.
Drawn draw(const std::string& rtf, int width) {
    QTextEdit edit;
    edit.setFrameStyle(QFrame::NoFrame);
    // With no frame and no margin, and the view at its top, document coordinates equal viewport
    // pixels. The line rectangles can then be used on the image without an offset.
    edit.document()->setDocumentMargin(0);
    QPalette palette = edit.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    edit.setPalette(palette);
    // A scroll bar that appeared would narrow the text and move the line breaks, so the full width
    // is kept for the text.
    edit.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read only, as the box is: no text cursor drawn.
    edit.setReadOnly(true);
    edit.setTextInteractionFlags(Qt::TextSelectableByMouse);
    edit.resize(width, 400);
    showRichText(edit, rtf);
    edit.show();
    QApplication::processEvents();
    Drawn drawn{edit.viewport()->grab().toImage(), {}};
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // A line's rectangle is relative to its paragraph's layout. Adding the layout's
            // position places it in the document, and rounding outwards keeps partly covered
            // pixels in the band.
            drawn.lines.push_back(
                layout->lineAt(i).rect().translated(layout->position()).toAlignedRect());
        }
    }
    return drawn;
}

// The leftmost column of the band in which a pixel is as wanted, -1 for none.
template <typename Wanted> int leftmost(const QImage& image, const QRect& band, Wanted wanted) {
    for (int x = 0; x < image.width(); ++x) {
        for (int y = std::max(band.top(), 0); y <= std::min(band.bottom(), image.height() - 1);
             ++y) {
            if (wanted(image.pixelColor(x, y))) {
                return x;
            }
        }
    }
    return -1;
}

// The limits are loose enough to take in the partly blended edges of red glyphs. No colour passes
// both this and dark, since one needs red above 150 and the other below 110: the bullet's 220, 0,
// 0 is never taken for text.
bool reddish(const QColor& c) {
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}

bool dark(const QColor& c) {
    return c.red() < 110 && c.green() < 110 && c.blue() < 110;
}

TEST(RichTextToQt, ListItemsHangAsInAWordProcessor) {
    // A Symbol-font bullet in red, then black text that wraps: \li720 is 48 px, \fi-360 24 px.
    const Drawn drawn =
        draw(R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1\fnil\fcharset2 Symbol;}})"
             R"({\colortbl;\red220\green0\blue0;}\f0\fs20)"
             R"({\listtext\f1\cf1\'b7\tab}\li720\fi-360 Every line of this item starts at the )"
             R"(left indent, the first one after its bullet and those that wrap below it.\par})",
             260);
    // The width of 260 px is there to make the item wrap. Without a second line the index below
    // would run past the vector, so the test stops here.
    ASSERT_GE(drawn.lines.size(), 2u);
    const int bullet = leftmost(drawn.image, drawn.lines[0], reddish);
    const int text = leftmost(drawn.image, drawn.lines[0], dark);
    const int wrapped = leftmost(drawn.image, drawn.lines[1], dark);
    EXPECT_GE(bullet, 0) << "the bullet is drawn";
    // The first line starts at 48 - 24 = 24 px, and the tab after the bullet carries the text on
    // to 48. The tolerance of 3 px allows for the blank space at a glyph's left side.
    EXPECT_NEAR(bullet, 24, 3) << "the marker stands at the left indent plus the first";
    EXPECT_NEAR(text, 48, 3) << "the text after it at the left indent";
    EXPECT_NEAR(wrapped, 48, 3) << "and so do the lines that wrap";
}

TEST(RichTextToQt, EmbossedAndEngravedTextShowsInALightColour) {
    const Drawn drawn = draw(R"({\rtf1{\colortbl;\red255\green255\blue255;}\fs28)"
                             R"({\cf1 plain white}\par{\cf1\embo embossed white}\par)"
                             R"({\cf1\impr engraved white}\par})",
                             400);
    ASSERT_EQ(drawn.lines.size(), 3u);
    const auto visible = [](const QColor& c) { return c.lightness() < 200; };
    // This line is the control: plain white text leaves no pixel darker than the limit. Whatever
    // is found in the next two lines must therefore come from the embossing and engraving.
    EXPECT_EQ(leftmost(drawn.image, drawn.lines[0], visible), -1) << "white on white";
    EXPECT_GE(leftmost(drawn.image, drawn.lines[1], visible), 0);
    EXPECT_GE(leftmost(drawn.image, drawn.lines[2], visible), 0);
}

TEST(RichTextToQt, TablesNestedAndMerged) {
    QTextDocument doc;
    // The first row merges its first two cells with \clmgf and \clmrg, yet the text still holds an
    // empty \cell for the merged one, so x is the third cell. In the second row, \itap2 puts n1
    // and n2 in a table inside the middle cell, \nestrow closes that table, and the \cell after
    // \itap1 ends the outer cell.
    fromRtf(
        doc,
        R"({\rtf1 before\par)"
        R"(\trowd\clmgf\cellx1500\clmrg\cellx3000\cellx4500\intbl wide\cell\cell x\cell\row)"
        R"(\trowd\cellx1500\cellx3000\cellx4500\intbl a\cell)"
        R"(\intbl\itap2 n1\nestcell n2\nestcell{\*\nesttableprops\trowd\cellx750\cellx1500\nestrow})"
        R"(\intbl\itap1 \cell c\cell\row\pard after\par})");
    QTextTable* table = nullptr;
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        table = qobject_cast<QTextTable*>(frame);
        if (table) {
            break;
        }
    }
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    // The merged pair is one cell that spans two columns, while the table keeps three columns and
    // x stays at column 2.
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    const auto widths = table->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 3);
    EXPECT_EQ(widths[0].type(), QTextLength::FixedLength);
    // The column's right edge at 1500 twips makes it 100 px wide.
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 100);
    QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
    EXPECT_EQ(cell.block().text(), "wide");
    EXPECT_EQ(table->cellAt(0, 2).firstCursorPosition().block().text(), "x");
    EXPECT_EQ(table->cellAt(1, 2).firstCursorPosition().block().text(), "c");
    const QTextTableCell nestedCell = table->cellAt(1, 1);
    QTextTable* nested = nullptr;
    for (QTextFrame* frame : table->childFrames()) {
        nested = qobject_cast<QTextTable*>(frame);
    }
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(nested->rows(), 1);
    EXPECT_EQ(nested->columns(), 2);
    EXPECT_EQ(nested->cellAt(0, 1).firstCursorPosition().block().text(), "n2");
    // The nested table's first and last positions must both lie within cell (1, 1), which shows
    // that it sits in that cell and not merely somewhere in the outer table.
    EXPECT_GE(nested->firstPosition(), nestedCell.firstPosition());
    EXPECT_LE(nested->lastPosition(), nestedCell.lastPosition());
    EXPECT_TRUE(doc.toPlainText().startsWith("before"));
    QTextCursor afterTable(&doc);
    // lastPosition is the last place inside the table, so one further is the first place after it.
    // An extra blank paragraph would be found there instead of the text.
    afterTable.setPosition(table->lastPosition() + 1);
    EXPECT_EQ(afterTable.block().text(), "after") << "no empty paragraph after a table";
}

// How many tables deep the document's frames go.
int tableDepth(const QTextFrame& frame) {
    // A child frame that is a table adds one level and any other frame adds none, though its
    // children are still followed. A table inside a table gives 2, and a document without tables
    // gives 0.
    int deepest = 0;
    for (const QTextFrame* child : frame.childFrames()) {
        const int below = tableDepth(*child) + (qobject_cast<const QTextTable*>(child) ? 1 : 0);
        deepest = std::max(deepest, below);
    }
    return deepest;
}

TEST(RichTextToQt, TablesTooDeepForQtShowTheirTextInTheDeepestCellAllowed) {
    QTextEdit edit;
    edit.resize(300, 200);
    edit.show();
    // 28 tables deep: laid out as nested tables, this held the window for minutes.
    showRichText(edit, R"({\rtf1\intbl\itap28 x})");
    // The whole document laid out, as the box would before it shows it.
    EXPECT_GT(edit.document()->size().height(), 0);
    QApplication::processEvents();
    // The text is trimmed because the paragraphs around the nested tables add line breaks to it.
    EXPECT_EQ(edit.toPlainText().trimmed(), "x");
    // Of the 28 levels asked for, three become tables, and the text stands in the innermost.
    EXPECT_EQ(tableDepth(*edit.document()->rootFrame()), 3);
}

TEST(RichTextToQt, FlattenedTablesKeepTheirCellsApartAndInOrder) {
    QTextDocument doc;
    // Level 4 is one deeper than the three tables allowed. The two rows of two cells therefore
    // turn into four paragraphs in the innermost cell.
    fromRtf(doc, R"({\rtf1\intbl\itap4 a\nestcell b\nestcell)"
                 R"({\*\nesttableprops\trowd\cellx750\cellx1500\nestrow})"
                 R"(c\nestcell d\nestcell{\*\nesttableprops\trowd\cellx750\cellx1500\nestrow}})");
    EXPECT_EQ(tableDepth(*doc.rootFrame()), 3);
    QTextTable* deepest = nullptr;
    // Follows the first child at each level until a frame has none, which leaves the innermost
    // frame in deepest. With no table at all the loop never runs and the pointer stays null for
    // the assertion below.
    for (QTextFrame* frame = doc.rootFrame(); !frame->childFrames().isEmpty();) {
        frame = frame->childFrames().front();
        deepest = qobject_cast<QTextTable*>(frame);
    }
    ASSERT_NE(deepest, nullptr);
    QStringList lines;
    for (QTextBlock b = doc.findBlock(deepest->firstPosition());
         b.isValid() && b.position() <= deepest->lastPosition(); b = b.next()) {
        lines << b.text();
    }
    EXPECT_EQ(lines, (QStringList{"a", "b", "c", "d"}));
}

TEST(RichTextToQt, ParagraphOfOneMegabyteWithoutBlanksShowsItsStart) {
    // The bold word and the 1,048,576 letters after it form a single paragraph, since no \par
    // comes between them.
    std::string rtf = R"({\rtf1 {\b Start})";
    rtf.append(1 << 20, 'x');
    rtf += R"(\par after})";
    QTextEdit edit;
    edit.resize(300, 200);
    edit.show();
    // Laid out whole, with nowhere to break a line, this held the window for a minute.
    showRichText(edit, rtf);
    EXPECT_GT(edit.document()->size().height(), 0);
    const QTextBlock first = edit.document()->firstBlock();
    EXPECT_TRUE(first.text().startsWith("Start" + QString(200, 'x')));
    EXPECT_TRUE(first.text().endsWith(QChar(0x2026)));
    // More than one line shows that the part kept is broken inside the long run of letters, as it
    // has no blank to break at.
    EXPECT_GT(first.layout()->lineCount(), 1);
    EXPECT_EQ(formatAt(*edit.document(), "Start").fontWeight(), QFont::Bold);
    // The cut ends with its own paragraph: the text after the long one is still shown.
    EXPECT_EQ(first.next().text(), "after");
}

TEST(RichTextToQt, WideRowsShareTheLastColumn) {
    std::string rtf = R"({\rtf1\intbl )";
    for (int i = 0; i < 100; ++i) {
        rtf += "c" + std::to_string(i) + "\\cell ";
    }
    rtf += "\\row}";
    QTextDocument doc;
    fromRtf(doc, rtf);
    QTextTable* table = qobject_cast<QTextTable*>(doc.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    // The row has 100 cells but the table stops at 63 columns. Cells c0 to c61 get a column each,
    // and c62 to c99, 38 cells, share the one at index 62.
    EXPECT_EQ(table->columns(), 63);
    EXPECT_EQ(table->cellAt(0, 61).firstCursorPosition().block().text(), "c61");
    const QTextTableCell last = table->cellAt(0, 62);
    QTextCursor text(&doc);
    text.setPosition(last.firstPosition());
    text.setPosition(last.lastPosition(), QTextCursor::KeepAnchor);
    EXPECT_TRUE(text.selectedText().startsWith("c62"));
    EXPECT_TRUE(text.selectedText().endsWith("c99"));
}

// Encodes a plain red picture in memory and returns it as hex digits, the form in which RTF holds
// picture data.
std::string pngHex(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toHex().toStdString();
}

TEST(RichTextToQt, PicturesAtTheirGoalSize) {
    QTextDocument doc;
    const std::string hex = pngHex(4, 2);
    // The goal size is in twips: 1500 by 600 is 100 by 40 px, whatever the picture's own 4 by 2.
    // The second picture states no goal, and the third is five bytes that are no PNG.
    fromRtf(doc, R"({\rtf1 a{\pict\pngblip\picw4\pich2\picwgoal1500\pichgoal600 )" + hex +
                     R"(}b{\pict\pngblip )" + hex + R"(}{\pict\pngblip 0102030405}c})");
    EXPECT_EQ(doc.toPlainText(), QString("a") + QChar::ObjectReplacementCharacter + "b" +
                                     QChar::ObjectReplacementCharacter + "c")
        << "a picture Qt cannot read is left out";
    std::vector<QTextImageFormat> images;
    for (QTextBlock::iterator it = doc.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat()) {
            images.push_back(it.fragment().charFormat().toImageFormat());
        }
    }
    ASSERT_EQ(images.size(), 2u);
    EXPECT_DOUBLE_EQ(images[0].width(), 100);
    EXPECT_DOUBLE_EQ(images[0].height(), 40);
    EXPECT_DOUBLE_EQ(images[1].width(), 4) << "no goal size: the picture's own";
    // The image format holds just a name and a display size. The pixels are a resource of the
    // document under that name, still 4 by 2, and are scaled when drawn.
    const QVariant image = doc.resource(QTextDocument::ImageResource, QUrl(images[0].name()));
    ASSERT_TRUE(image.canConvert<QImage>());
    EXPECT_EQ(image.value<QImage>().size(), QSize(4, 2));
}

TEST(RichTextToQt, PicturesPastThePagesBudgetAreEmptyFramesOfTheirGoalSize) {
    // Three of the largest pictures any view decodes, and one of too many scans: two fit.
    const QByteArray wide = QByteArray::fromStdString(testing::progressiveJpeg(16384, 2048, 2));
    const QByteArray scans = QByteArray::fromStdString(testing::progressiveJpeg(64, 64, 1000));
    std::string rtf = R"({\rtf1 )";
    for (int i = 0; i < 3; ++i) {
        rtf += R"({\pict\jpegblip\picwgoal3000\pichgoal375 )" + wide.toHex().toStdString() + "}";
    }
    rtf += R"({\pict\jpegblip )" + scans.toHex().toStdString() + "}}";
    QTextDocument doc;
    std::vector<std::string> reports;
    fillTextDocument(doc, rtf::RtfReader::read(rtf),
                     [&](const std::string& m) { reports.push_back(m); });
    std::vector<QTextImageFormat> images;
    for (QTextBlock::iterator it = doc.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat()) {
            images.push_back(it.fragment().charFormat().toImageFormat());
        }
    }
    // Qt gives neighbouring characters of equal format as one fragment. These pictures stand side
    // by side with no text between, so a count of four also shows that each differs in format from
    // its neighbour.
    ASSERT_EQ(images.size(), 4u);
    const auto resource = [&doc](const QTextImageFormat& f) {
        return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
    };
    EXPECT_EQ(resource(images[1]).size(), QSize(16384, 2048));
    for (const std::size_t frame : {2u, 3u}) {
        SCOPED_TRACE(frame);
        // A picture that is not decoded gets a single transparent pixel as its resource. The
        // format still carries the full display size, so the text around it keeps its place: 3000
        // by 375 twips is 200 by 25 px.
        EXPECT_EQ(resource(images[frame]).size(), QSize(1, 1));
        EXPECT_EQ(resource(images[frame]).pixelColor(0, 0).alpha(), 0);
    }
    EXPECT_DOUBLE_EQ(images[2].width(), 200) << "the goal size";
    EXPECT_DOUBLE_EQ(images[2].height(), 25);
    EXPECT_DOUBLE_EQ(images[3].width(), 64) << "no goal size: the size the picture states";
    ASSERT_EQ(reports.size(), 1u) << "one line for the page";
    EXPECT_NE(reports[0].find("2 pictures"), std::string::npos) << reports[0];
}

// Past a page's bounds the rest is cut, and the page ends in a paragraph that says so.
TEST(RichTextToQt, PagesPastTheirBoundsAreCutWithAMark) {
    const int most = ShownPage::MaxParagraphs;
    std::string paragraphs = R"({\rtf1 )";
    // Ten more paragraphs than a page shows, numbered from p0, so the last one kept is p followed
    // by most - 1.
    for (int i = 0; i < most + 10; ++i) {
        paragraphs += "p" + std::to_string(i) + "\\par ";
    }
    const std::string cells =
        R"({\rtf1 )" +
        repeated(R"(\trowd\cellx100\cellx200\cellx300\intbl a\cell b\cell c\cell\row )",
                 ShownPage::MaxCells) +
        "after the table}";
    struct Case {
        const char* name;
        std::string rtf;
        QString lastShown;
    };
    const Case cases[] = {
        {"Paragraphs", paragraphs + "}", "p" + QString::number(most - 1)},
        {"ParagraphsInACell", R"({\rtf1\trowd\cellx100\intbl )" + paragraphs + R"(\cell\row})",
         "p" + QString::number(most - 1)},
        {"TableCells", cells, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument doc;
        fromRtf(doc, c.rtf);
        EXPECT_EQ(doc.lastBlock().text(), QString(QChar(0x2026)));
        // The limit leaves room for blocks beyond the shown paragraphs, as a table's cells bring
        // blocks of their own.
        EXPECT_LE(doc.blockCount(), most + 2 * ShownPage::MaxCells);
        if (!c.lastShown.isEmpty()) {
            EXPECT_FALSE(doc.find(c.lastShown).isNull());
            // The first paragraph past the bound must be gone, which together with the line above
            // pins the cut to the exact paragraph.
            EXPECT_TRUE(doc.find("p" + QString::number(most)).isNull());
        }
    }
    QTextDocument doc;
    fromRtf(doc, cells);
    QTextTable* table = qobject_cast<QTextTable*>(doc.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    // The bound counts cells, not rows, and with three cells to a row it allows a third as many
    // rows.
    EXPECT_EQ(table->rows(), ShownPage::MaxCells / 3);
    EXPECT_TRUE(doc.find("after the table").isNull());
    // Within the bounds, nothing is marked.
    fromRtf(doc, R"({\rtf1 one\par two})");
    EXPECT_EQ(doc.lastBlock().text(), "two");

    // Plain text: a line a paragraph.
    QTextEdit edit;
    showPlainText(edit, repeated("line\n", most) + "last\n" + std::string(1000, '\n'));
    // The page holds its full number of lines plus the mark. The line "last" is already one too
    // many, and the 1000 empty lines after it add nothing.
    EXPECT_EQ(edit.document()->blockCount(), most + 1);
    EXPECT_EQ(edit.document()->lastBlock().text(), QString(QChar(0x2026)));
    EXPECT_EQ(edit.document()->lastBlock().previous().text(), "line");
    showPlainText(edit, repeated("line\n", most - 1) + "last\n");
    EXPECT_EQ(edit.document()->lastBlock().text(), "last") << "as many lines as a page shows";
}

TEST(RichTextToQt, LinksAreAnchors) {
    QTextDocument doc;
    // The field's instruction gives the target and its result gives the text shown, so the address
    // appears in the format and not in the document's text.
    fromRtf(doc,
            R"({\rtf1 see {\field{\*\fldinst HYPERLINK "http://example.com"}{\fldrslt site}}.})");
    const QTextCharFormat link = formatAt(doc, "site");
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), "http://example.com");
    EXPECT_FALSE(formatAt(doc, "see").isAnchor());
}

TEST(RichTextToQt, NewContentReplacesTheOld) {
    QTextEdit edit;
    showRichText(edit, R"({\rtf1\qc first\par second})");
    // Text that does not start as RTF is shown as plain text. The centring of the first content
    // must not stay on the paragraph that replaces it.
    showRichText(edit, "plain text\nnot rtf");
    EXPECT_EQ(edit.toPlainText(), "plain text\nnot rtf");
    EXPECT_EQ(edit.document()->firstBlock().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignLeft);
    showRichText(edit, "");
    EXPECT_EQ(edit.toPlainText(), "");
}

TEST(RichTextToQt, PlainTextShowsTheSameFromEitherKindOfFile) {
    // Not UTF-8, so Windows-1252; a control character; CR LF, CR and a final line end.
    const std::string bytes = "caf\xE9\r\nbell\x07s\rlast\n";
    QTextEdit asText;
    showPlainText(asText, bytes);
    QTextEdit asRtf;
    showRichText(asRtf, bytes);
    EXPECT_EQ(asText.toPlainText(), QString::fromUtf8("caf\u00e9\nbells\nlast"));
    EXPECT_EQ(asRtf.toPlainText(), asText.toPlainText());
    // Comparing the HTML covers the formats too, which equal plain text alone would not show.
    EXPECT_EQ(asRtf.document()->toHtml(), asText.document()->toHtml());
}

TEST(RichTextToQt, PlainTextKeepsNoFormatOfTheTextBefore) {
    QTextEdit edit;
    showRichText(edit, R"({\rtf1\b\fs48 big})");
    // Putting the cursor into the big bold text makes that format the box's current one, which
    // newly set plain text could otherwise take over.
    edit.moveCursor(QTextCursor::Start);
    showPlainText(edit, "plain");
    edit.moveCursor(QTextCursor::Start);
    const QTextCharFormat format = formatAt(*edit.document(), "plain");
    EXPECT_NE(format.fontWeight(), QFont::Bold);
    EXPECT_FALSE(format.hasProperty(QTextFormat::FontPointSize));
}

TEST(RichTextToQt, NewContentKeepsTheBoxSettingsAndShowsFromItsStart) {
    std::string longNotes = R"({\rtf1 )";
    for (int i = 0; i < 200; ++i) {
        longNotes += "line " + std::to_string(i) + R"(\par )";
    }
    longNotes += "}";
    QTextEdit edit;
    // These settings all differ from a new box's defaults, so if showing new content reset the
    // document, the checks at the end would notice.
    edit.setUndoRedoEnabled(false);
    QFont font = edit.font();
    font.setPixelSize(23);
    edit.setFont(font);
    edit.setLineWrapMode(QTextEdit::FixedPixelWidth);
    edit.setLineWrapColumnOrWidth(150);
    edit.resize(200, 100);
    edit.show();
    showRichText(edit, longNotes);
    QApplication::processEvents();
    QScrollBar* bar = edit.verticalScrollBar();
    bar->setValue(bar->maximum());
    // Unless the box has really been scrolled down, finding it at the top afterwards would prove
    // nothing.
    ASSERT_GT(bar->value(), 0);

    showRichText(edit, longNotes);
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 0);
    EXPECT_EQ(edit.textCursor().position(), 0);
    EXPECT_FALSE(edit.document()->isUndoRedoEnabled());
    EXPECT_EQ(edit.document()->defaultFont().pixelSize(), 23);
    // The fixed wrap width reaches the document as its page width, so 150 here, and not the box's
    // 200, shows that the wrap mode has been kept.
    EXPECT_EQ(edit.document()->pageSize().width(), 150);
}

} // namespace
} // namespace tb
