/*
 * Turns a parsed document into RTF text, and plain lines into UTF-16, both within limits on
 * paragraph and page length. Writer walks the blocks once, building the body while it collects
 * colours, counts paragraphs, cells and characters and charges pictures to a pixel budget; the
 * header with its font and colour tables is put together afterwards and placed in front. Body text
 * of either kind passes through ShownParagraph, which adds break points and ellipses, and whose
 * instances share a page-wide character count by reference. A Writer's counters are not reset, so
 * one serves for a single document.
 */
#include "RichEditDocument.h"

#include "richtext/PageBounds.h"
#include "system/PictureHeader.h"
#include "system/PictureLimits.h"
#include "system/PixelBudget.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace tb::win32 {
namespace {

using rtf::PageBounds;

// Word's own limit on a table's columns.
constexpr int MaxColumns = 63;
constexpr char32_t Ellipsis = 0x2026;
constexpr char32_t ZeroWidthSpace = 0x200B;
// RichEdit, like Qt, takes time that grows much faster than a line's length to lay out a line
// with nowhere to break: a run of this many characters without a blank gets a zero-width
// space, where the line may break.
constexpr std::size_t BreakEvery = 256;
// RichEdit (Wine's, measured: 6 s for one paragraph of 20,000 characters) lays out a paragraph
// in time that grows with the square of its length, so its paragraphs end sooner than the
// page bounds of the other views say, and so does the page.
constexpr std::size_t MaxParagraphCharacters =
    std::min<std::size_t>(PageBounds::MaxParagraphCharacters, 10000);
// Counted over the whole page; the ellipses and zero-width spaces put in don't count.
constexpr std::size_t MaxPageCharacters = 1000000;

// The code point at s[i], moving i past it. The program's text is valid UTF-8.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(s[i++]);
    if (lead < 0x80) {
        return lead;
    }
    // The lead byte tells how many bytes follow, and the mask keeps its own bits: for C3 A9, more
    // is 1, C3 & 1F is 3, and 3 << 6 joined with 29 (hex) gives U+00E9.
    const int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    char32_t c = lead & (0x3F >> more);
    // Stopping at the end of s keeps a sequence cut short from reading past it.
    for (int k = 0; k < more && i < s.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return c;
}

// A mark that belongs to the character before it, which a break must not part it from.
bool bindsToPrevious(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

// One paragraph as it is shown, fed in pieces: past BreakEvery characters without a blank a
// zero-width space, and past MaxParagraphCharacters, or once the page has shown its
// MaxPageCharacters, one "…" and nothing more.
class ShownParagraph {
public:
    explicit ShownParagraph(std::size_t& pageShown) : page_(pageShown) {}

    // Hands each character shown of utf8 to emit; false once the paragraph is full.
    template <class Emit> bool add(std::string_view utf8, Emit emit) {
        std::size_t i = 0;
        while (i < utf8.size() && !full_) {
            const char32_t c = nextCodePoint(utf8, i);
            // Tested before the character is counted, so with a bound of 10,000 exactly that many
            // show and the next becomes the ellipsis. Combining marks still pass, so that the last
            // letter keeps its accents.
            if ((length_ >= MaxParagraphCharacters || page_ >= MaxPageCharacters) &&
                !bindsToPrevious(c)) {
                emit(Ellipsis);
                full_ = true;
                break;
            }
            // A paragraph of 300 letters gets one zero-width space, before the 257th, and the
            // count starts anew. A blank is itself counted as the first character of the next run.
            if (c == ' ' || c == '\t' || c == '\n' || c == ZeroWidthSpace) {
                run_ = 0;
            } else if (run_ >= BreakEvery && !bindsToPrevious(c)) {
                emit(ZeroWidthSpace);
                run_ = 0;
            }
            emit(c);
            ++run_;
            ++length_;
            ++page_;
        }
        return !full_;
    }

private:
    // Shared with the page's other paragraphs, so the count carries over from one to the next.
    std::size_t& page_;
    std::size_t run_ = 0;
    std::size_t length_ = 0;
    bool full_ = false;
};

void appendUnicode(std::string& out, char32_t c) {
    // RTF's \u takes a signed 16-bit number, and the "?" after it is what a reader without
    // Unicode shows.
    const auto unit = [&out](char32_t u) {
        out +=
            "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(u))) + "?";
    };
    if (c >= 0x10000) {
        unit(0xD800 + ((c - 0x10000) >> 10));
        unit(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        unit(c);
    }
}

void appendRtf(std::string& out, char32_t c) {
    if (c == '\\' || c == '{' || c == '}') {
        out += '\\';
        out += static_cast<char>(c);
    } else if (c == '\n') {
        // The space ends the control word and is not shown; without it a following letter would be
        // read as part of the word.
        out += "\\line ";
    } else if (c == '\t') {
        out += "\\tab ";
    } else if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
    } else if (c >= 0x80) {
        appendUnicode(out, c);
    }
}

std::string hex(std::string_view bytes) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2 + bytes.size() / 64);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out += Digits[b >> 4];
        out += Digits[b & 15];
        // A line break after 64 bytes, or 128 digits; RTF readers skip it within picture data.
        if (i % 64 == 63) {
            out += '\n';
        }
    }
    return out;
}

const char* familyWord(rtf::FontFamily family) {
    switch (family) {
    case rtf::FontFamily::Roman:
        return "\\froman";
    case rtf::FontFamily::Swiss:
        return "\\fswiss";
    case rtf::FontFamily::Modern:
        return "\\fmodern";
    case rtf::FontFamily::Script:
        return "\\fscript";
    case rtf::FontFamily::Decor:
        return "\\fdecor";
    case rtf::FontFamily::Tech:
        return "\\ftech";
    case rtf::FontFamily::Bidi:
        return "\\fbidi";
    case rtf::FontFamily::Nil:
        break;
    }
    return "\\fnil";
}

class Writer {
public:
    Writer(const rtf::StyledDocument& source, const Reporter& report)
        : source_(source), report_(report) {}

    std::string write() {
        // cut_ and withheld_ have their final values only once the blocks are written.
        std::string body;
        blocks(body, source_.blocks, false);
        if (cut_) {
            body += "\\pard\\plain ";
            appendUnicode(body, Ellipsis);
            body += "\\par\n";
        }
        if (withheld_ == 1) {
            report_("a picture of the page is left out: it is " + firstWithheld_);
        } else if (withheld_ > 1) {
            report_(std::to_string(withheld_) +
                    " pictures of the page are left out; the first is " + firstWithheld_);
        }
        // The font table and colour table after the body, which names what it uses.
        std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil ;}";
        // Number 0 is the nameless default font, so font i of the document gets number i + 1, as
        // charFormat expects.
        for (std::size_t i = 0; i < source_.fonts.size(); ++i) {
            out += "{\\f" + std::to_string(i + 1) + familyWord(source_.fonts[i].family) + " " +
                   rtfText(source_.fonts[i].name) + ";}";
        }
        // The empty first entry is the automatic colour, index 0, which leaves 1 onwards for
        // colours_.
        out += "}\n{\\colortbl;";
        for (const rtf::Rgb& c : colours_) {
            out += "\\red" + std::to_string(c.red) + "\\green" + std::to_string(c.green) +
                   "\\blue" + std::to_string(c.blue) + ";";
        }
        out += "}\n";
        out += body;
        out += "}";
        return out;
    }

private:
    int colourIndex(const rtf::Rgb& c) {
        // Red, green and blue in one number: 255, 128, 0 gives FF8000. The 0 that try_emplace puts
        // in is replaced at once by the new size, so the first colour gets index 1 and a repeated
        // one keeps its index.
        const std::uint32_t key = (c.red << 16u) | (c.green << 8u) | c.blue;
        const auto [it, made] = colourIndices_.try_emplace(key, 0);
        if (made) {
            colours_.push_back(c);
            it->second = static_cast<int>(colours_.size());
        }
        return it->second;
    }

    std::string charFormat(const rtf::CharFormat& f) {
        // \plain clears the format before it, so only what is switched on needs writing. Where
        // fontOf finds no font, the run falls back to font 0.
        std::string out = "\\plain";
        if (source_.fontOf(f) != nullptr) {
            out += "\\f" + std::to_string(f.font + 1);
        }
        out += "\\fs" + std::to_string(f.halfPoints);
        out += f.bold ? "\\b" : "";
        out += f.italic ? "\\i" : "";
        out += f.underline ? "\\ul" : "";
        out += f.strike ? "\\strike" : "";
        out += f.allCaps ? "\\caps" : f.smallCaps ? "\\scaps" : "";
        if (f.position == rtf::VerticalPosition::Superscript) {
            out += "\\super";
        } else if (f.position == rtf::VerticalPosition::Subscript) {
            out += "\\sub";
        }
        if (f.colour) {
            out += "\\cf" + std::to_string(colourIndex(*f.colour));
        }
        if (f.background) {
            out += "\\highlight" + std::to_string(colourIndex(*f.background));
        }
        // The space closes the last control word, so that text starting with a digit isn't taken
        // for its number.
        return out + " ";
    }

    static std::string paragraphFormat(const rtf::ParagraphFormat& p, bool inTable) {
        std::string out = "\\pard";
        out += inTable ? "\\intbl" : "";
        switch (p.alignment) {
        case rtf::Alignment::Centre:
            out += "\\qc";
            break;
        case rtf::Alignment::Right:
            out += "\\qr";
            break;
        case rtf::Alignment::Justify:
            out += "\\qj";
            break;
        case rtf::Alignment::Left:
            out += "\\ql";
            break;
        }
        // Text that RTF lets hang into the page margin stays inside the box.
        const std::int32_t left = std::max(0, p.leftIndent);
        // The first line may go left by no more than the paragraph's own indent: a left indent of
        // 360 with -720 for the first line gives \li360 and \fi-360, which starts at the edge.
        out += "\\li" + std::to_string(left) + "\\ri" + std::to_string(std::max(0, p.rightIndent)) +
               "\\fi" + std::to_string(std::max(-left, p.firstIndent)) + "\\sb" +
               std::to_string(std::max(0, p.spaceBefore)) + "\\sa" +
               std::to_string(std::max(0, p.spaceAfter)) + " ";
        return out;
    }

    void picture(std::string& out, const rtf::Run& run) {
        const auto index = static_cast<std::size_t>(run.picture);
        // An index past the pictures, or data whose header tells no size, drops the picture
        // without counting it as withheld.
        if (index >= source_.pictures.size()) {
            return;
        }
        const rtf::Picture& p = source_.pictures[index];
        const auto size = pictureSizeFromHeader(p.data);
        if (!size) {
            return;
        }
        if (std::string why = withholding(p.data, *size, budget_); !why.empty()) {
            if (withheld_++ == 0) {
                firstWithheld_ = std::move(why);
            }
            return;
        }
        // Charged only for a picture that is written, so one left out takes nothing from those
        // after it.
        budget_.take(*size);
        // Without a size of its own a picture is shown at 96 pixels to the inch, 15 twips each:
        // 200 pixels become 3000 twips.
        const std::int32_t width = p.width > 0 ? p.width : size->width * 15;
        const std::int32_t height = p.height > 0 ? p.height : size->height * 15;
        out += "{\\pict";
        out += p.format == rtf::Picture::Format::Png ? "\\pngblip" : "\\jpegblip";
        out += "\\picw" + std::to_string(size->width) + "\\pich" + std::to_string(size->height) +
               "\\picwgoal" + std::to_string(width) + "\\pichgoal" + std::to_string(height) + "\n" +
               hex(p.data) + "}";
    }

    void paragraph(std::string& out, const rtf::Paragraph& p, bool inTable, bool endsCell) {
        if (paragraphs_ == PageBounds::MaxParagraphs || pageShown_ >= MaxPageCharacters) {
            cut_ = true;
            return;
        }
        ++paragraphs_;
        out += paragraphFormat(p.format, inTable);
        // One instance for all the runs, so that a word split over several formats still counts as
        // one stretch without a blank.
        ShownParagraph shown(pageShown_);
        for (const rtf::Run& run : p.runs) {
            if (run.picture >= 0) {
                picture(out, run);
                continue;
            }
            out += "{" + charFormat(run.format);
            const bool more = shown.add(run.text, [&out](char32_t c) { appendRtf(out, c); });
            out += "}";
            if (!more) {
                // The rest of the paragraph goes, pictures included, but its end mark is still
                // written.
                break;
            }
        }
        out += endsCell ? "\\cell\n" : "\\par\n";
    }

    // Nested deeper than one table, a table's cells show as paragraphs of the cell it lies in.
    void blocks(std::string& out, const std::vector<rtf::Block>& list, bool inTable,
                bool endsCell = false) {
        for (std::size_t k = 0; k < list.size() && !cut_; ++k) {
            // Only a cell's last block may write \cell, since that mark ends the cell: of two
            // paragraphs the first ends in \par and the second in \cell.
            const bool last = k + 1 == list.size();
            if (const rtf::Paragraph* p = list[k].paragraph()) {
                paragraph(out, *p, inTable, endsCell && last);
            } else if (const rtf::Table* t = list[k].table()) {
                if (inTable) {
                    for (const rtf::TableRow& row : t->rows) {
                        for (const rtf::TableCell& cell : row.cells) {
                            // endsCell stays false here, or a nested cell would end the outer one
                            // early.
                            blocks(out, cell.blocks, true);
                        }
                    }
                    // The nested paragraphs ended in \par, so the outer cell still needs its end
                    // mark, given by an empty paragraph.
                    if (endsCell && last) {
                        out += "\\pard\\intbl\\cell\n";
                    }
                } else {
                    table(out, *t);
                }
            }
        }
    }

    void table(std::string& out, const rtf::Table& t) {
        for (const rtf::TableRow& row : t.rows) {
            const auto columns = std::min<std::size_t>(row.cells.size(), MaxColumns);
            if (cut_ || columns == 0) {
                continue;
            }
            // The bound is tested for the row as a whole, before its definition is written.
            if (cells_ + static_cast<int>(columns) > PageBounds::MaxCells) {
                cut_ = true;
                return;
            }
            cells_ += static_cast<int>(columns);
            out += "\\trowd\\trgaph108";
            std::int32_t right = 0;
            for (std::size_t c = 0; c < columns; ++c) {
                const rtf::TableCell& cell = row.cells[c];
                if (cell.horizontalMerge == rtf::CellMerge::First) {
                    out += "\\clmgf";
                } else if (cell.horizontalMerge == rtf::CellMerge::Continue) {
                    out += "\\clmrg";
                }
                if (cell.verticalMerge == rtf::CellMerge::First) {
                    out += "\\clvmgf";
                } else if (cell.verticalMerge == rtf::CellMerge::Continue) {
                    out += "\\clvmrg";
                }
                out += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs";
                // \cellx takes a cell's right edge, not its width: widths 2000 and 3000 give 2000
                // and 5000. At least 1 per cell keeps the edges rising, and 63 cells of 31680 stay
                // well within 32 bits.
                right += std::clamp(cell.width, 1, 31680);
                out += "\\cellx" + std::to_string(right);
            }
            out += "\n";
            // A second pass, as RTF wants the whole row defined before the first cell's contents.
            for (std::size_t c = 0; c < columns; ++c) {
                if (row.cells[c].blocks.empty()) {
                    // A cell without blocks still needs its mark, or the cells after it would move
                    // one column left.
                    out += "\\pard\\intbl\\cell\n";
                } else {
                    blocks(out, row.cells[c].blocks, true, true);
                }
            }
            out += "\\row\n";
        }
    }

    const rtf::StyledDocument& source_;
    const Reporter& report_;
    PixelBudget budget_{PictureLimits::PageBudget};
    std::vector<rtf::Rgb> colours_;
    std::map<std::uint32_t, int> colourIndices_;
    int withheld_ = 0;
    std::string firstWithheld_;
    int paragraphs_ = 0;
    std::size_t pageShown_ = 0;
    int cells_ = 0;
    bool cut_ = false; // a bound was reached: what follows is not shown
};

} // namespace

std::string rtfText(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        appendRtf(out, nextCodePoint(utf8, i));
    }
    return out;
}

std::string richEditRtf(const rtf::StyledDocument& document, const Reporter& report) {
    return Writer(document, report).write();
}

std::wstring shownPlainText(const std::vector<std::string>& lines) {
    std::wstring out;
    std::size_t pageShown = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (k > 0) {
            out += L"\r\n";
        }
        if (pageShown >= MaxPageCharacters) {
            out += L'\u2026';
            break;
        }
        // A new ShownParagraph per line restarts the paragraph's counts while pageShown runs on.
        ShownParagraph(pageShown).add(lines[k], [&out](char32_t c) {
            // wchar_t has 16 bits on Windows, so a character beyond them takes two.
            if (c >= 0x10000) {
                out += static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10));
                out += static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                out += static_cast<wchar_t>(c);
            }
        });
    }
    return out;
}

} // namespace tb::win32
