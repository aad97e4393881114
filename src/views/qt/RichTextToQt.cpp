#include "RichTextToQt.h"

#include "DecodedPicture.h"
#include "ShownText.h"
#include "forms/Units.h"
#include "richtext/RtfReader.h"
#include "text/TextDecoder.h"

#include <QColor>
#include <QImage>
#include <QPen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace tb {
namespace {

// Word's own limit on a table's columns.
constexpr int MaxColumns = 63;
// Qt's layout time about doubles with each level of nested tables; deeper tables show their
// cells as paragraphs inside the deepest cell allowed.
constexpr int MaxTableDepth = 3;

qreal pixels(std::int32_t twips) {
    return static_cast<qreal>(twips) / TwipsPerPixel;
}

QColor colourOf(const rtf::Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

QFont::StyleHint styleHint(rtf::FontFamily family) {
    switch (family) {
    case rtf::FontFamily::Roman:
        return QFont::Serif;
    case rtf::FontFamily::Swiss:
        return QFont::SansSerif;
    case rtf::FontFamily::Modern:
        return QFont::TypeWriter;
    case rtf::FontFamily::Script:
        return QFont::Cursive;
    case rtf::FontFamily::Decor:
        return QFont::Decorative;
    default:
        return QFont::AnyStyle;
    }
}

class Filler {
public:
    Filler(QTextDocument& target, const rtf::StyledDocument& source, const Reporter& report)
        : target_(target), source_(source), report_(report), pictures_(source.pictures.size()) {
        // Names that no earlier content used, so that a cached image never stands in.
        static int loads = 0;
        prefix_ = QStringLiteral("rtf-picture://%1/").arg(++loads);
    }

    void fill() {
        target_.clear();
        QTextCursor cursor(&target_);
        // Outside an edit block every insert lays out its block again to place the cursor.
        cursor.beginEditBlock();
        bool first = true;
        blocks(cursor, source_.blocks, first);
        if (cut_) {
            cursor.movePosition(QTextCursor::End);
            cursor.insertBlock(QTextBlockFormat(), charFormat(rtf::CharFormat(), Ellipsis));
            cursor.insertText(Ellipsis);
        }
        cursor.endEditBlock();
        if (withheld_ == 1) {
            report_("a picture of the page shows as an empty frame: it is " + firstWithheld_);
        } else if (withheld_ > 1) {
            report_(std::to_string(withheld_) +
                    " pictures of the page show as empty frames; the first is " + firstWithheld_);
        }
    }

private:
    // A symbol font's text comes as the Unicode characters it draws (a bullet, Greek letters),
    // which the symbol font itself, or whatever stands in for it, may not have: it is drawn in
    // the box's font. Only what has no Unicode equivalent needs the symbol font.
    static bool privateUse(const QString& text) {
        return std::any_of(text.begin(), text.end(),
                           [](QChar c) { return c.unicode() >= 0xF020 && c.unicode() <= 0xF0FF; });
    }

    QTextCharFormat charFormat(const rtf::CharFormat& f, const QString& text) const {
        QTextCharFormat format;
        if (const rtf::Font* font = source_.fontOf(f);
            font != nullptr && !font->name.empty() && (!font->symbol || privateUse(text))) {
            format.setFontFamilies({QString::fromStdString(font->name)});
            format.setFontStyleHint(styleHint(font->family));
        }
        format.setFontPointSize(f.points());
        format.setFontWeight(f.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(f.italic);
        format.setFontUnderline(f.underline);
        format.setFontStrikeOut(f.strike);
        if (f.allCaps) {
            format.setFontCapitalization(QFont::AllUppercase);
        } else if (f.smallCaps) {
            format.setFontCapitalization(QFont::SmallCaps);
        }
        if (f.position == rtf::VerticalPosition::Superscript) {
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (f.position == rtf::VerticalPosition::Subscript) {
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        }
        if (f.colour) {
            format.setForeground(colourOf(*f.colour));
        }
        // Embossed and engraved text is drawn by word processors as its colour with a darker
        // rim; in a light colour, without it, it would vanish into the page.
        if (f.emboss || f.engrave) {
            const QColor fill = f.colour ? colourOf(*f.colour) : QColor(Qt::black);
            QPen rim(fill.lightness() > 96 ? fill.darker(250) : fill.lighter(150));
            rim.setCosmetic(true);
            format.setTextOutline(rim);
        }
        if (f.background) {
            format.setBackground(colourOf(*f.background));
        }
        if (const std::string* link = source_.linkOf(f)) {
            format.setAnchor(true);
            format.setAnchorHref(QString::fromStdString(*link));
        }
        return format;
    }

    static QTextBlockFormat blockFormat(const rtf::ParagraphFormat& p) {
        QTextBlockFormat format;
        switch (p.alignment) {
        case rtf::Alignment::Centre:
            format.setAlignment(Qt::AlignHCenter);
            break;
        case rtf::Alignment::Right:
            format.setAlignment(Qt::AlignRight);
            break;
        case rtf::Alignment::Justify:
            format.setAlignment(Qt::AlignJustify);
            break;
        case rtf::Alignment::Left:
            format.setAlignment(Qt::AlignLeft);
            break;
        }
        // Text that RTF lets hang into the page margin stays inside the box.
        const qreal left = std::max<qreal>(0, pixels(p.leftIndent));
        format.setLeftMargin(left);
        format.setRightMargin(std::max<qreal>(0, pixels(p.rightIndent)));
        const qreal first = std::max(-left, pixels(p.firstIndent));
        format.setTextIndent(first);
        // A hanging indent has a tab stop of its own at the left indent, as in a word processor:
        // a list item's marker stands at the first line's start, its text at the left indent
        // where the lines that wrap begin too.
        if (first < 0) {
            format.setTabPositions({QTextOption::Tab(-first, QTextOption::LeftTab)});
        }
        format.setTopMargin(pixels(p.spaceBefore));
        format.setBottomMargin(pixels(p.spaceAfter));
        return format;
    }

    // The name of a picture's image resource, registered on first use; empty when Qt cannot
    // read the picture. A withheld picture is named by one transparent pixel, drawn at its size.
    QString pictureName(std::int32_t index) {
        auto& entry = pictures_[static_cast<std::size_t>(index)];
        if (!entry.tried) {
            entry.tried = true;
            const rtf::Picture& source = source_.pictures[static_cast<std::size_t>(index)];
            DecodedPicture decoded = decodePicture(
                source.data, source.format == rtf::Picture::Format::Png ? "png" : "jpeg", budget_);
            if (!decoded.withheld.empty()) {
                entry.name = emptyFrame();
                entry.size = decoded.size;
                if (withheld_++ == 0) {
                    firstWithheld_ = std::move(decoded.withheld);
                }
            } else if (!decoded.image.isNull()) {
                entry.name = prefix_ + QString::number(index);
                entry.size = decoded.image.size();
                target_.addResource(QTextDocument::ImageResource, QUrl(entry.name), decoded.image);
            }
        }
        return entry.name;
    }

    QString emptyFrame() {
        if (emptyFrame_.isEmpty()) {
            emptyFrame_ = prefix_ + QStringLiteral("empty");
            QImage pixel(1, 1, QImage::Format_ARGB32);
            pixel.fill(Qt::transparent);
            target_.addResource(QTextDocument::ImageResource, QUrl(emptyFrame_), pixel);
        }
        return emptyFrame_;
    }

    void insertPicture(QTextCursor& cursor, const rtf::Run& run) {
        const QString name = pictureName(run.picture);
        if (name.isEmpty()) {
            return;
        }
        const rtf::Picture& picture = source_.pictures[static_cast<std::size_t>(run.picture)];
        const QSize natural = pictures_[static_cast<std::size_t>(run.picture)].size;
        QTextImageFormat format;
        format.setName(name);
        format.setWidth(picture.width > 0 ? pixels(picture.width) : natural.width());
        format.setHeight(picture.height > 0 ? pixels(picture.height) : natural.height());
        cursor.insertImage(format);
    }

    void paragraph(QTextCursor& cursor, const rtf::Paragraph& p, bool& first) {
        if (paragraphs_ == ShownPage::MaxParagraphs) {
            cut_ = true;
            return;
        }
        ++paragraphs_;
        const QTextBlockFormat format = blockFormat(p.format);
        if (first) {
            cursor.setBlockFormat(format);
            first = false;
        } else {
            cursor.insertBlock(format);
        }
        ShownParagraph shown;
        for (const rtf::Run& run : p.runs) {
            if (shown.full()) {
                break;
            }
            if (run.picture >= 0) {
                insertPicture(cursor, run);
                continue;
            }
            QString text = QString::fromStdString(run.text);
            text.replace(QLatin1Char('\n'), QChar::LineSeparator);
            cursor.insertText(shown.add(text), charFormat(run.format, text));
        }
    }

    void table(QTextCursor& cursor, const rtf::Table& t, bool& first) {
        if (tableDepth_ >= MaxTableDepth) {
            for (const rtf::TableRow& row : t.rows) {
                for (const rtf::TableCell& cell : row.cells) {
                    blocks(cursor, cell.blocks, first);
                }
                if (cut_) {
                    return;
                }
            }
            return;
        }
        int columns = 0;
        for (const rtf::TableRow& row : t.rows) {
            columns = std::max(columns, static_cast<int>(row.cells.size()));
        }
        columns = std::min(columns, MaxColumns);
        int rows = static_cast<int>(t.rows.size());
        if (columns > 0 && rows > (ShownPage::MaxCells - cells_) / columns) {
            rows = (ShownPage::MaxCells - cells_) / columns;
            cut_ = true;
        }
        if (rows == 0 || columns == 0) {
            return;
        }
        cells_ += rows * columns;
        if (first) {
            first = false;
        } else {
            cursor.insertBlock();
        }
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        QList<QTextLength> widths;
        for (const rtf::TableCell& cell : t.rows.front().cells) {
            if (widths.size() == columns) {
                break;
            }
            widths.append(cell.width > 0 ? QTextLength(QTextLength::FixedLength, pixels(cell.width))
                                         : QTextLength());
        }
        while (widths.size() < columns) {
            widths.append(QTextLength());
        }
        format.setColumnWidthConstraints(widths);
        QTextTable* table = cursor.insertTable(rows, columns, format);
        ++tableDepth_;
        for (int r = 0; r < rows; ++r) {
            const auto& cells = t.rows[static_cast<std::size_t>(r)].cells;
            QTextCursor inCell;
            bool firstInCell = true;
            for (int c = 0; c < static_cast<int>(cells.size()); ++c) {
                // Cells past the last column share it, so that no row widens the table
                // beyond what a page can hold.
                if (c < columns) {
                    inCell = table->cellAt(r, c).firstCursorPosition();
                    firstInCell = true;
                }
                blocks(inCell, cells[static_cast<std::size_t>(c)].blocks, firstInCell);
            }
        }
        --tableDepth_;
        mergeCells(*table, t, rows, columns);
        cursor = table->lastCursorPosition();
        cursor.movePosition(QTextCursor::NextBlock);
        // The block after the table is there already; the next paragraph goes into it.
        first = true;
    }

    // Word's merged cells: a run of "continue" cells after a "first" cell becomes one span.
    static void mergeCells(QTextTable& table, const rtf::Table& t, int rows, int columns) {
        for (int r = 0; r < rows; ++r) {
            const auto& cells = t.rows[static_cast<std::size_t>(r)].cells;
            const int count = std::min(columns, static_cast<int>(cells.size()));
            for (int c = 0; c < count; ++c) {
                const rtf::TableCell& cell = cells[static_cast<std::size_t>(c)];
                int across = 1;
                if (cell.horizontalMerge == rtf::CellMerge::First) {
                    while (c + across < count &&
                           cells[static_cast<std::size_t>(c + across)].horizontalMerge ==
                               rtf::CellMerge::Continue) {
                        ++across;
                    }
                }
                int down = 1;
                if (cell.verticalMerge == rtf::CellMerge::First) {
                    while (r + down < rows) {
                        const auto& below = t.rows[static_cast<std::size_t>(r + down)].cells;
                        if (c >= std::min(columns, static_cast<int>(below.size())) ||
                            below[static_cast<std::size_t>(c)].verticalMerge !=
                                rtf::CellMerge::Continue) {
                            break;
                        }
                        ++down;
                    }
                }
                if (across > 1 || down > 1) {
                    table.mergeCells(r, c, down, across);
                }
            }
        }
    }

    void blocks(QTextCursor& cursor, const std::vector<rtf::Block>& list, bool& first) {
        for (const rtf::Block& block : list) {
            if (cut_) {
                return;
            }
            if (const rtf::Paragraph* p = block.paragraph()) {
                paragraph(cursor, *p, first);
            } else if (const rtf::Table* t = block.table()) {
                table(cursor, *t, first);
            }
        }
    }

    struct PictureEntry {
        bool tried = false;
        QString name;
        QSize size;
    };

    QTextDocument& target_;
    const rtf::StyledDocument& source_;
    const Reporter& report_;
    std::vector<PictureEntry> pictures_;
    PixelBudget budget_{PictureLimits::PageBudget};
    int withheld_ = 0;
    std::string firstWithheld_;
    QString emptyFrame_;
    QString prefix_;
    int tableDepth_ = 0;
    int paragraphs_ = 0;
    int cells_ = 0;
    bool cut_ = false; // a bound was reached: what follows is not shown
};

} // namespace

void fillTextDocument(QTextDocument& target, const rtf::StyledDocument& source, Reporter report) {
    Filler(target, source, orStandardError(std::move(report))).fill();
}

namespace {

// Filled in the box, the document would be laid out again after every insert; filled apart
// and handed over whole, it is laid out once, the visible part first. A fresh document also
// keeps nothing of the last one's formats.
template <typename Fill> void replaceDocument(QTextEdit& edit, Fill fill) {
    QTextDocument* old = edit.document();
    // The edit's first document is its own and goes with setDocument; ours go here.
    const bool ours = old->parent() == &edit;
    auto* document = new QTextDocument(&edit);
    document->setUndoRedoEnabled(old->isUndoRedoEnabled());
    document->setDefaultFont(old->defaultFont());
    document->setDefaultTextOption(old->defaultTextOption());
    document->setDocumentMargin(old->documentMargin());
    fill(*document);
    edit.setDocument(document);
    // The scroll bars keep their place across documents; new content shows from its start.
    edit.horizontalScrollBar()->setValue(0);
    edit.verticalScrollBar()->setValue(0);
    if (ours) {
        delete old;
    }
}

} // namespace

void showRichText(QTextEdit& edit, std::string_view bytes) {
    if (!rtf::RtfReader::isRtf(bytes)) {
        showPlainText(edit, bytes);
        return;
    }
    replaceDocument(edit, [&](QTextDocument& document) {
        fillTextDocument(document,
                         rtf::RtfReader::read(bytes, {.maxItems = ShownPage::MaxReadItems}));
    });
}

void showPlainText(QTextEdit& edit, std::string_view bytes) {
    // One line more than a page shows tells whether the file has more.
    const auto most = static_cast<std::size_t>(ShownPage::MaxParagraphs);
    std::vector<std::string> lines = plainTextLines(bytes, most + 1);
    if (lines.size() > most) {
        lines.back() = QString(Ellipsis).toStdString();
    }
    QString text;
    bool first = true;
    for (const std::string& line : lines) {
        if (!first) {
            text += QLatin1Char('\n');
        }
        text += QString::fromStdString(line);
        first = false;
    }
    replaceDocument(edit,
                    [&](QTextDocument& document) { document.setPlainText(shownPlainText(text)); });
}

} // namespace tb
