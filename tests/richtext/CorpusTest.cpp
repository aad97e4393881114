// Measures the reader against the two public RTF suites in ../shared/corpus/rtf (see its
// INDEX.md): every file must read, and the shares of files that match their expected output
// may not fall below what the reader reached when these floors were set.
#include "HtmlText.h"
#include "SuiteStrings.h"
#include "richtext/CodePage.h"
#include "richtext/DocumentDump.h"
#include "richtext/RtfReader.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace tb::rtf {
namespace {

namespace fs = std::filesystem;
using test::HtmlChar;
using test::HtmlStyle;

// The build passes the directory in as a macro. It may be absent, which is why the tests here
// start with SKIP_WITHOUT_CORPUS.
fs::path corpus() {
    return fs::path(TUNEBANK_CORPUS_DIR) / "rtf";
}

// Binary mode keeps the bytes as they are, line ends included. A file that can't be opened gives
// an empty string and no error, so callers check that an expected file exists before they read it.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Throws if root is not there, so call it after the check for the corpus. The extension is
// compared exactly, in lower case.
std::vector<fs::path> rtfFiles(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".rtf") {
            files.push_back(entry.path());
        }
    }
    // The order of a directory walk is unspecified; sorting keeps the reports of two runs
    // comparable.
    std::sort(files.begin(), files.end());
    return files;
}

// Decodes without validating, which is enough for comparing texts; validUtf8 is the strict check.
// For E2 82 AC, extra is 2 and the first byte leaves 2; then 2 * 64 + 2 = 130 and 130 * 64 + 44 =
// 8364, U+20AC.
std::u32string toUtf32(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i++]);
        if (b0 < 0x80) {
            out += b0;
            continue;
        }
        int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : 1;
        // The mask keeps the payload bits of the lead byte: 0x1F for a sequence of two bytes, 0x0F
        // for three and 0x07 for four.
        char32_t c = b0 & (0x3F >> extra);
        // The bound on i ends a sequence that the text cuts short, with the bits gathered so far.
        while (extra-- > 0 && i < s.size()) {
            c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
        }
        out += c;
    }
    return out;
}

std::string toUtf8(std::u32string_view s) {
    std::string out;
    for (const char32_t c : s) {
        appendUtf8(out, c);
    }
    return out;
}

// Shows up to 60 characters, starting 30 before the place: at 100 it gives 70 to 129. The cut is
// made in UTF-32, so it never splits a UTF-8 sequence. The place may be the end of the text but
// not beyond it, since substr throws there.
std::string excerpt(std::u32string_view s, std::size_t at) {
    const std::size_t from = at > 30 ? at - 30 : 0;
    std::string text = toUtf8(s.substr(from, 60));
    std::string shown;
    for (const char c : text) {
        // Line feeds and tabs are shown as escapes so that an excerpt stays on one line of the
        // report.
        shown += c == '\n'   ? std::string("\\n")
                 : c == '\t' ? std::string("\\t")
                             : std::string(1, c);
    }
    return shown;
}

// Where two texts first differ, for the report.
std::string difference(std::u32string_view got, std::u32string_view want) {
    // If one text is the beginning of the other, this stops at the shorter one's length, and that
    // side's excerpt simply ends there.
    std::size_t at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at]) {
        ++at;
    }
    return "at " + std::to_string(at) + "\n      read:     \"" + excerpt(got, at) +
           "\"\n      expected: \"" + excerpt(want, at) + "\"";
}

// --- striprtf: the suite's own plain-text conventions ---

class StriprtfText {
public:
    explicit StriprtfText(const StyledDocument& document) : document_(document) {}

    // Appends to out_ without clearing it, so an object is good for one call.
    std::string render() {
        for (const Block& block : document_.blocks) {
            if (const Paragraph* paragraph = block.paragraph()) {
                paragraphText(*paragraph);
                out_ += '\n';
            } else if (const Table* table = block.table()) {
                for (const TableRow& row : table->rows) {
                    for (const TableCell& cell : row.cells) {
                        cellText(cell);
                    }
                    // The row ends its line here, after the bars of its cells; a row with cells
                    // "a" and "b" becomes "a|b|" and a line feed.
                    out_ += '\n';
                }
            }
        }
        return out_;
    }

private:
    // Neighbouring runs with the same link index count as one link, and its address follows the
    // last of them. Runs "see " (-1), "he" (0), "re" (0) and "." (-1) give: see here("address").
    // with the full stop after the bracket. An index of -1 means no link.
    void paragraphText(const Paragraph& paragraph) {
        std::int32_t link = -1;
        const auto closeLink = [&] {
            if (link >= 0) {
                out_ += "(\"" + document_.links[static_cast<std::size_t>(link)] + "\")";
            }
        };
        for (const Run& run : paragraph.runs) {
            if (run.format.link != link) {
                // Has to come before link changes, because closeLink reads that variable by
                // reference and would write the next link's address instead.
                closeLink();
                link = run.format.link;
            }
            out_ += run.text;
        }
        // A link that reaches the end of the paragraph has no later run to close it.
        closeLink();
    }

    // A cell ends with '|' and so does each cell of a table nested in it; nested rows add
    // nothing, and paragraphs inside a cell end with a line feed but for the last.
    void cellText(const TableCell& cell) {
        for (std::size_t i = 0; i < cell.blocks.size(); ++i) {
            if (const Paragraph* paragraph = cell.blocks[i].paragraph()) {
                paragraphText(*paragraph);
                // The test is on blocks, not paragraphs, so a paragraph followed by a nested table
                // gets its line feed too.
                if (i + 1 < cell.blocks.size()) {
                    out_ += '\n';
                }
            } else if (const Table* table = cell.blocks[i].table()) {
                for (const TableRow& row : table->rows) {
                    for (const TableCell& inner : row.cells) {
                        cellText(inner);
                    }
                }
            }
        }
        out_ += '|';
    }

    // Held by reference: the document must outlive this object.
    const StyledDocument& document_;
    std::string out_;
};

// Applied to both sides, so how many empty lines end a text is not compared.
std::u32string withoutFinalLineFeeds(std::u32string s) {
    while (!s.empty() && s.back() == U'\n') {
        s.pop_back();
    }
    return s;
}

// The expected text of a lossy file is ours with some characters beyond ASCII left out.
bool matchesLeavingOutNonAscii(std::u32string_view got, std::u32string_view want) {
    std::size_t g = 0;
    for (const char32_t c : want) {
        while (g < got.size() && got[g] != c && got[g] >= 0x80) {
            ++g;
        }
        if (g == got.size() || got[g] != c) {
            return false;
        }
        ++g;
    }
    // Dropped characters may also stand at the very end, where no expected character is left to
    // trigger the loop above.
    while (g < got.size() && got[g] >= 0x80) {
        ++g;
    }
    return g == got.size();
}

// Files named here are judged by the looser comparison and counted against a floor of their own,
// so adding a name takes that file out of the exact share.
bool lossy(const std::string& name) {
    return name == "encoding" || name == "issue_15" || name == "issue_28" ||
           name.starts_with("BVWGT_");
}

// --- rtfpipe: text and the formatting its HTML states ---

// The HTML's text as a browser shows it: text in the Symbol font shows that font's glyphs (the
// suite keeps the letters the file has, in the Symbol font).
std::vector<HtmlChar> shownByABrowser(std::string_view html) {
    const CodePage symbol = CodePage::get(CodePage::Symbol);
    std::vector<HtmlChar> chars = test::htmlText(html);
    for (HtmlChar& ch : chars) {
        // The lower bound leaves line feeds and other controls alone, and the upper one keeps the
        // cast to a byte from cutting off bits. A 'W' in the Symbol font becomes U+03A9, the same
        // character the reader is expected to give for it.
        if (ch.style.font.starts_with("symbol") && ch.c >= 0x20 && ch.c < 0x100) {
            ch.c = symbol.decode(static_cast<unsigned char>(ch.c));
        }
    }
    return chars;
}

// One character of the document with its formatting. The format pointer leads into the
// StyledDocument, which must stay alive as long as the list does. The character is called c as in
// HtmlChar, because collapse and textOf are templates that use that name on both.
struct DocChar {
    char32_t c;
    const CharFormat* format;
    Alignment align;
};

// Appends to out in reading order, row by row and cell by cell, and calls itself for the blocks of
// a cell, so nested tables come out in place.
void documentChars(const std::vector<Block>& blocks, std::vector<DocChar>& out) {
    // Static because the entries in out keep pointing at it after the function has returned.
    static const CharFormat none;
    for (const Block& block : blocks) {
        if (const Paragraph* paragraph = block.paragraph()) {
            // The HTML gives list markers as <li>, not as text.
            for (std::size_t r = paragraph->markerRuns; r < paragraph->runs.size(); ++r) {
                const Run& run = paragraph->runs[r];
                for (const char32_t c : toUtf32(run.text)) {
                    out.push_back(DocChar{c, &run.format, paragraph->format.alignment});
                }
            }
            // Parts this paragraph from the next one. collapse makes it a space or drops it, and
            // the format comparison passes over spaces, so the default format attached here is
            // never compared.
            out.push_back(DocChar{'\n', &none, paragraph->format.alignment});
        } else if (const Table* table = block.table()) {
            for (const TableRow& row : table->rows) {
                for (const TableCell& cell : row.cells) {
                    documentChars(cell.blocks, out);
                }
            }
        }
    }
}

// The no-break space, the fixed-width spaces U+2000 to U+200A and the line separator count as
// well, so a text that has one of these where the other has a plain space still matches.
bool blank(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0xA0 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028;
}

// The soft hyphen, the zero-width characters and direction marks, the word joiner and the byte
// order mark: they take no room on screen, and one side may have them where the other doesn't.
bool invisible(char32_t c) {
    return c == 0xAD || (c >= 0x200B && c <= 0x200F) || c == 0x2060 || c == 0xFEFF;
}

// Runs of blanks become one space and invisible characters go, as in a browser.
template <typename Char> std::vector<Char> collapse(const std::vector<Char>& in) {
    std::vector<Char> out;
    // Starting as if a space had just been written drops blanks at the beginning. " a \n\t b\n"
    // becomes "a b": the middle run gives one space, and the last one is taken off after the loop.
    bool space = true;
    for (const Char& ch : in) {
        // Comes first and leaves space as it is, so blanks with an invisible character between
        // them still count as one run.
        if (invisible(ch.c)) {
            continue;
        }
        if (blank(ch.c)) {
            if (!space) {
                // The space keeps the style of the first blank in the run, whatever the others
                // had.
                Char s = ch;
                s.c = ' ';
                out.push_back(s);
            }
            space = true;
            continue;
        }
        out.push_back(ch);
        space = false;
    }
    if (!out.empty() && out.back().c == ' ') {
        out.pop_back();
    }
    return out;
}

// Gives one character per entry, so a position in the text is also the index into the list it came
// from; the format comparison and its excerpts rely on that.
template <typename Char> std::u32string textOf(const std::vector<Char>& chars) {
    std::u32string out;
    for (const Char& ch : chars) {
        out += ch.c;
    }
    return out;
}

std::string colourName(const std::optional<Rgb>& colour) {
    if (!colour) {
        return "auto";
    }
    // Eight bytes hold '#', six hexadecimal digits and the closing null, provided no component
    // goes above 255. Red 255, green 0 and blue 128 give "#FF0080".
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", colour->red, colour->green, colour->blue);
    return buffer;
}

// The names are compared with the HTML's alignment as strings, so "center" has to keep that
// spelling.
const char* alignName(Alignment a) {
    switch (a) {
    case Alignment::Centre:
        return "center";
    case Alignment::Right:
        return "right";
    case Alignment::Justify:
        return "justify";
    case Alignment::Left:
        break;
    }
    return "left";
}

// These names must agree with the ones formatDifferences gives and describe tests for. A name left
// out here would still fail its file but have no line in the shares per attribute.
const std::vector<std::string> attributes = {"bold", "italic", "underline", "strike",
                                             "size", "colour", "alignment"};

// The attributes in which one character differs from what the HTML states.
std::vector<std::string> formatDifferences(const DocChar& got, const HtmlStyle& want) {
    std::vector<std::string> out;
    const CharFormat& f = *got.format;
    if (f.bold != want.bold) {
        out.emplace_back("bold");
    }
    if (f.italic != want.italic) {
        out.emplace_back("italic");
    }
    // A browser underlines links by itself, so the underline is not compared inside one.
    if (!want.inLink && f.underline != want.underline) {
        out.emplace_back("underline");
    }
    if (f.strike != want.strike) {
        out.emplace_back("strike");
    }
    // Sizes are floating-point numbers; the tolerance absorbs rounding, while a difference of half
    // a point still shows.
    if (std::abs(f.points() - want.points) > 0.01) {
        out.emplace_back("size");
    }
    // A colour the HTML leaves unstated is the page's text colour, black.
    if (colourName(f.colour.value_or(Rgb{})) != want.colour.value_or("#000000")) {
        out.emplace_back("colour");
    }
    if (alignName(got.align) != want.align) {
        out.emplace_back("alignment");
    }
    return out;
}

// Meant for an attribute that formatDifferences has just reported. That is why the yes-or-no
// attributes look at the document's side alone: the HTML must have the opposite. A name that no
// test matches is taken as the alignment.
std::string describe(const DocChar& got, const HtmlStyle& want, const std::string& attribute) {
    const CharFormat& f = *got.format;
    if (attribute == "bold") {
        return f.bold ? "bold, HTML not" : "not bold, HTML bold";
    }
    if (attribute == "italic") {
        return f.italic ? "italic, HTML not" : "not italic, HTML italic";
    }
    if (attribute == "underline") {
        return f.underline ? "underlined, HTML not" : "not underlined, HTML underlined";
    }
    if (attribute == "strike") {
        return f.strike ? "struck, HTML not" : "not struck, HTML struck";
    }
    if (attribute == "size") {
        std::ostringstream s;
        s << f.points() << "pt, HTML " << want.points << "pt";
        return s.str();
    }
    // An unset colour prints as "auto" here, although the comparison counted it as black.
    if (attribute == "colour") {
        return colourName(f.colour) + ", HTML " + want.colour.value_or("auto");
    }
    return std::string(alignName(got.align)) + ", HTML " + want.align;
}

// Pairs that suite itself no longer checks (its INDEX lists them).
bool outOfDate(const std::string& relative) {
    // Paths relative to the suite's files, without extension and with forward slashes on each
    // platform, which is the form generic_string gives the caller.
    static const std::set<std::string> stale = {"scratch",
                                                "RtfParserTest_4",
                                                "rtf2xml/char_upper_ranges_hex",
                                                "phprtflite/image_from_strings",
                                                "phprtflite/merged_cells",
                                                "phprtflite/images"};
    return stale.count(relative) != 0;
}

// For the printed report: 28 of 29 gives "28/29 (96.6%)". A whole of 0 prints 0.0% instead of
// dividing by zero.
std::string percent(std::size_t part, std::size_t whole) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%zu/%zu (%.1f%%)", part, whole,
                  whole == 0 ? 0.0
                             : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return buffer;
}

// An empty whole gives 0, so a floor fails when no pair of files was found, instead of passing
// with nothing compared.
double share(std::size_t part, std::size_t whole) {
    return whole == 0 ? 0.0 : static_cast<double>(part) / static_cast<double>(whole);
}

// A macro, because GTEST_SKIP returns from the function it stands in; inside a helper function it
// would leave the test running. The do-while makes it a single statement that takes a semicolon.
#define SKIP_WITHOUT_CORPUS()                                                                      \
    do {                                                                                           \
        if (!fs::is_directory(corpus())) {                                                         \
            GTEST_SKIP() << "no corpus at " << corpus();                                           \
        }                                                                                          \
    } while (false)

bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The top bits of the first byte give the length: 0xE2 >> 4 is 14, so three bytes. A
        // continuation byte (0x80 to 0xBF) can't begin a character and falls through to 0, which
        // is refused below.
        const std::size_t n = b < 0x80         ? 1
                              : (b >> 5) == 6  ? 2
                              : (b >> 4) == 14 ? 3
                              : (b >> 3) == 30 ? 4
                                               : 0;
        // The second test refuses a sequence cut off by the end of the text, and it keeps the loop
        // below inside the string.
        if (n == 0 || i + n > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += n;
    }
    return true;
}

// No file of either suite may crash or hang the reader (the test's timeout catches a hang).
// Only the suite's deliberately broken files may end inside a group, and whatever is read
// holds together: valid UTF-8, and every font, link and picture a run names is there.
TEST(Corpus, EveryFileReads) {
    SKIP_WITHOUT_CORPUS();
    std::size_t files = 0;
    for (const fs::path& path : rtfFiles(corpus())) {
        SCOPED_TRACE(path.string());
        const StyledDocument document = RtfReader::read(readFile(path));
        ++files;
        if (!path.stem().string().starts_with("RtfParserTest_fail_")) {
            EXPECT_FALSE(document.truncated);
        }
        std::vector<const Paragraph*> paragraphs;
        // A list of work in place of recursion: the blocks of each cell are added as they are met,
        // so tables nested to any depth are reached. Paragraphs come out in no useful order, which
        // is fine as each is checked by itself. The pointers lead into document, which is not
        // changed meanwhile.
        std::vector<const std::vector<Block>*> pending{&document.blocks};
        while (!pending.empty()) {
            const auto* blocks = pending.back();
            pending.pop_back();
            for (const Block& block : *blocks) {
                if (const Paragraph* p = block.paragraph()) {
                    paragraphs.push_back(p);
                } else {
                    for (const TableRow& row : block.table()->rows) {
                        for (const TableCell& cell : row.cells) {
                            pending.push_back(&cell.blocks);
                        }
                    }
                }
            }
        }
        for (const Paragraph* p : paragraphs) {
            // documentChars starts at this index to pass over the list marker, so a larger number
            // would lose the whole paragraph.
            EXPECT_LE(p->markerRuns, p->runs.size());
            for (const rtf::Run& run : p->runs) {
                EXPECT_TRUE(validUtf8(run.text));
                // The sizes are cast to a signed type so that a negative index, such as the -1 of
                // a run without a link, passes. Compared as unsigned, -1 would be a huge number
                // and fail.
                EXPECT_LT(run.format.font, static_cast<std::int32_t>(document.fonts.size()));
                EXPECT_LT(run.format.link, static_cast<std::int32_t>(document.links.size()));
                EXPECT_LT(run.picture, static_cast<std::int32_t>(document.pictures.size()));
            }
        }
    }
    // Keeps the test from passing on a corpus directory that is there but empty or only partly
    // filled.
    EXPECT_GT(files, 100u);
}

TEST(Corpus, StriprtfTexts) {
    SKIP_WITHOUT_CORPUS();
    const fs::path root = corpus() / "striprtf" / "tests";
    std::size_t paired = 0;
    std::size_t exact = 0;
    std::size_t lossyPaired = 0;
    std::size_t lossyMatched = 0;
    std::string report;
    for (const fs::path& path : rtfFiles(root / "rtf")) {
        const std::string name = path.stem().string();
        const fs::path expectedPath = root / "text" / (name + ".txt");
        // An RTF file without an expected text can't be compared here; EveryFileReads still reads
        // it.
        if (!fs::exists(expectedPath)) {
            continue;
        }
        const StyledDocument document = RtfReader::read(readFile(path));
        const std::u32string got = withoutFinalLineFeeds(toUtf32(StriprtfText(document).render()));
        const std::u32string want = withoutFinalLineFeeds(toUtf32(readFile(expectedPath)));
        // The two kinds are counted apart, so the looser comparison can't lift the exact share. A
        // match of either kind goes on to the next file, and what gets past this block is a
        // mismatch for the report.
        if (lossy(name)) {
            ++lossyPaired;
            if (matchesLeavingOutNonAscii(got, want)) {
                ++lossyMatched;
                continue;
            }
        } else {
            ++paired;
            if (got == want) {
                ++exact;
                continue;
            }
        }
        report +=
            "  " + name + (lossy(name) ? " (lossy)" : "") + ": " + difference(got, want) + "\n";
    }
    std::printf("striprtf: exact %s, lossy files matching but for dropped characters %s\n%s",
                percent(exact, paired).c_str(), percent(lossyMatched, lossyPaired).c_str(),
                report.c_str());
    // Floors at the shares reached when they were set; docs/rtf-reader.md explains the rest.
    EXPECT_GE(share(exact, paired), 28.0 / 29);
    // The floors are written as the same division that share does, so reaching exactly 3 of 4
    // compares equal with no rounding between them. Since shares are compared, not counts, new
    // files in the suite move the number of failures allowed.
    EXPECT_GE(share(lossyMatched, lossyPaired), 3.0 / 4);
}

TEST(Corpus, RtfpipeTextAndFormatting) {
    SKIP_WITHOUT_CORPUS();
    const fs::path root = corpus() / "rtfpipe" / "RtfPipe.Tests" / "Files";
    std::size_t paired = 0;
    std::size_t textMatched = 0;
    std::size_t formatMatched = 0;
    std::map<std::string, std::size_t> attributeMatched;
    std::string report;
    std::string stale;
    for (const fs::path& path : rtfFiles(root)) {
        fs::path htmlPath = path;
        htmlPath.replace_extension(".html");
        const std::string relative = fs::relative(path, root).replace_extension().generic_string();
        if (!fs::exists(htmlPath)) {
            continue;
        }
        const StyledDocument document = RtfReader::read(readFile(path));
        // Its entries, and the copies in got, point into document, so they can't be kept beyond
        // this turn of the loop.
        std::vector<DocChar> mine;
        documentChars(document.blocks, mine);
        const std::vector<DocChar> got = collapse(mine);
        const std::vector<HtmlChar> want = collapse(shownByABrowser(readFile(htmlPath)));
        const std::u32string gotText = textOf(got);
        const std::u32string wantText = textOf(want);
        // Tested after the texts are read and compared, so the report can say whether such a pair
        // matches by now, though it counts neither for nor against the shares.
        if (outOfDate(relative)) {
            stale +=
                "  " + relative + ": text " + (gotText == wantText ? "matches" : "differs") + "\n";
            continue;
        }
        ++paired;
        if (gotText != wantText) {
            report += "  " + relative + ": text " + difference(gotText, wantText) + "\n";
            // Formatting is compared index by index, which makes sense only when both texts are
            // the same and so have the same length. A file that stops here counts as failed in
            // both floors.
            continue;
        }
        ++textMatched;
        // For each attribute, the number of characters that differ and a description of the first
        // one. An attribute without an entry matched throughout the file.
        std::map<std::string, std::pair<std::size_t, std::string>> wrong;
        for (std::size_t i = 0; i < got.size(); ++i) {
            // A space may stand for several blanks or a paragraph's end and carries the style of
            // the first, so its formatting tells nothing.
            if (got[i].c == ' ') {
                continue;
            }
            for (const std::string& attribute : formatDifferences(got[i], want[i].style)) {
                auto& [count, example] = wrong[attribute];
                // A new map entry starts at 0, so the example is written for the first difference
                // and later ones just add to the count.
                if (count++ == 0) {
                    example = describe(got[i], want[i].style, attribute) + " at \"" +
                              excerpt(gotText, i) + "\"";
                }
            }
        }
        for (const std::string& attribute : attributes) {
            attributeMatched[attribute] += wrong.count(attribute) == 0 ? 1 : 0;
        }
        if (wrong.empty()) {
            ++formatMatched;
            continue;
        }
        for (const auto& [attribute, found] : wrong) {
            report += "  " + relative + ": " + attribute + " differs on " +
                      std::to_string(found.first) + " characters, first " + found.second + "\n";
        }
    }
    std::printf("rtfpipe: text %s, text and all formatting %s\n",
                percent(textMatched, paired).c_str(), percent(formatMatched, paired).c_str());
    for (const std::string& attribute : attributes) {
        // The whole is the files whose text matched, not the files paired, since formatting was
        // compared in those alone.
        std::printf("  %s matches in %s of the files whose text matches\n", attribute.c_str(),
                    percent(attributeMatched[attribute], textMatched).c_str());
    }
    std::printf("%sPairs out of date in that suite, not counted:\n%s", report.c_str(),
                stale.c_str());
    EXPECT_GE(share(textMatched, paired), 54.0 / 57);
    // Measured against the files paired, so it can never be higher than the share for the text: 53
    // of 57 leaves room for four files, those with differing text among them.
    EXPECT_GE(share(formatMatched, paired), 53.0 / 57);
}

// --- the text tunebank-rtf --text prints, against the text each suite expects ---

bool markerLike(std::u32string_view piece) {
    // Characters that count as a bullet when they are the whole piece. A plain "o", "*" or hyphen
    // is among them, so a cell or line holding just that is dropped as well.
    static constexpr std::u32string_view Bullets =
        U"\u2022\u00b7\u25e6\u25aa\u25a0\u25a1\u25cf\u25cb\u2013*o\u00a7-";
    if (piece.size() == 1 && Bullets.find(piece[0]) != std::u32string_view::npos) {
        return true;
    }
    // Anything longer has to look like a number or letter with its punctuation: "3.", "a)" and
    // "(iv)" pass, while "12" without a mark does not.
    if (piece.size() < 2 || (piece.back() != '.' && piece.back() != ')')) {
        return false;
    }
    std::u32string_view body = piece.substr(0, piece.size() - 1);
    if (!body.empty() && body.front() == '(') {
        body.remove_prefix(1);
    }
    // An empty body has to be refused explicitly, as find_first_not_of finds nothing in it;
    // otherwise "()" would count as a marker.
    const auto all = [&](std::u32string_view set) {
        return !body.empty() && body.find_first_not_of(set) == std::u32string_view::npos;
    };
    // The limits on length keep ordinary content: "12." is a marker, but "2024." has four digits
    // and stays.
    return (all(U"0123456789") && body.size() <= 3) || (all(U"ivxlcdm") && body.size() <= 6) ||
           (all(U"IVXLCDM") && body.size() <= 6) ||
           (body.size() == 1 &&
            ((body[0] >= 'a' && body[0] <= 'z') || (body[0] >= 'A' && body[0] <= 'Z')));
}

// A text as the pieces a reader sees: its lines, split again at tabs (and at the '|' that ends
// striprtf's cells), with runs of blanks as one space, invisible characters left out and empty
// pieces dropped. Where the expected text leaves list markers to a browser, pieces that are
// only a marker are dropped on both sides.
std::vector<std::u32string> pieces(std::u32string_view text, bool cellBars, bool dropMarkers) {
    std::vector<std::u32string> out;
    std::u32string piece;
    // Closes the piece gathered so far. Empty ones vanish, so empty paragraphs and cells are not
    // compared. With dropMarkers, "1.\tOne  two\n" leaves the single piece "One two".
    const auto end = [&] {
        while (!piece.empty() && piece.back() == ' ') {
            piece.pop_back();
        }
        if (!piece.empty() && !(dropMarkers && markerLike(piece))) {
            out.push_back(piece);
        }
        piece.clear();
    };
    for (const char32_t c : text) {
        // Must be tested before blank(), which also accepts line feeds and tabs and would join two
        // pieces with a space.
        if (c == '\n' || c == '\t' || (cellBars && c == '|')) {
            end();
        } else if (invisible(c)) {
            continue;
        } else if (blank(c)) {
            if (!piece.empty() && piece.back() != ' ') {
                piece += ' ';
            }
        } else {
            piece += c;
        }
    }
    // The last piece may have no separator after it.
    end();
    return out;
}

// striprtf writes a link as its text and ("address").
std::u32string withoutLinkTargets(std::u32string text) {
    // Turns here("address") into here. After an erase, at stays where it was, as the text behind
    // the link has moved up to that place.
    for (std::size_t at = text.find(U"(\""); at != std::u32string::npos;
         at = text.find(U"(\"", at)) {
        const std::size_t close = text.find(U"\")", at + 2);
        const std::size_t line = text.find(U'\n', at);
        // A target has to close on its own line; otherwise the bracket and quote belong to the
        // text and are kept. On a last line without a line feed, line is npos, the largest value,
        // so the test still holds. Moving on by 2 keeps the same opening from being found again
        // forever.
        if (close == std::u32string::npos || close > line) {
            at += 2;
            continue;
        }
        text.erase(at, close + 2 - at);
    }
    return text;
}

// Not passed through collapse, which would turn the line feeds into spaces; pieces needs them to
// find its cuts.
std::u32string htmlShown(std::string_view html) {
    return textOf(shownByABrowser(html));
}

// The line feed after each piece makes the cuts part of the comparison: "ab" as one piece and "a",
// "b" as two give different strings.
std::u32string joined(const std::vector<std::u32string>& lines) {
    std::u32string out;
    for (const std::u32string& line : lines) {
        out += line + U"\n";
    }
    return out;
}

// The expected text of a lossy case is ours with some characters beyond ASCII left out or
// replaced by U+FFFD.
bool matchesLossily(std::u32string_view got, std::u32string_view want) {
    std::size_t g = 0;
    for (const char32_t c : want) {
        while (g < got.size() && got[g] != c && got[g] >= 0x80 && c != 0xFFFD) {
            ++g;
        }
        if (g == got.size() || (c == 0xFFFD ? got[g] < 0x80 : got[g] != c)) {
            return false;
        }
        ++g;
    }
    while (g < got.size() && got[g] >= 0x80) {
        ++g;
    }
    return g == got.size();
}

// One RTF text and what a suite expects of it. The expected side is cut into pieces when the case
// is made, and the reader's side later, with flags worked out from cellBars; both must be cut
// alike or equal texts would differ.
struct TextCase {
    std::string name;
    std::string rtf;
    std::u32string expected; // in pieces, joined by line feeds
    bool cellBars;           // striprtf's notation
    bool lossy;
};

// Gathers the cases of both suites, from files and from strings in their test code. The two
// helpers bring each suite's notation to the same form: striprtf loses its link targets and has
// its bars cut, while rtfpipe's HTML is reduced to text and loses its list markers. Needs the
// corpus to be there, as rtfFiles throws without it.
std::vector<TextCase> textCases() {
    std::vector<TextCase> cases;
    const auto striprtf = [&](std::string name, std::string rtf, std::string_view text,
                              bool lossyText) {
        cases.push_back(TextCase{std::move(name), std::move(rtf),
                                 joined(pieces(withoutLinkTargets(toUtf32(text)), true, false)),
                                 true, lossyText});
    };
    const auto rtfpipe = [&](std::string name, std::string rtf, std::string_view html) {
        cases.push_back(TextCase{std::move(name), std::move(rtf),
                                 joined(pieces(htmlShown(html), false, true)), false, false});
    };
    const fs::path strip = corpus() / "striprtf" / "tests";
    for (const fs::path& path : rtfFiles(strip / "rtf")) {
        const std::string name = path.stem().string();
        const fs::path text = strip / "text" / (name + ".txt");
        if (fs::exists(text)) {
            striprtf("striprtf/" + name, readFile(path), readFile(text), lossy(name));
        }
    }
    for (const test::CodeCase& c : test::striprtfCodeCases(strip)) {
        striprtf("striprtf/" + c.name, c.rtf, c.expected, c.lossy);
    }
    const fs::path pipe = corpus() / "rtfpipe" / "RtfPipe.Tests";
    for (const fs::path& path : rtfFiles(pipe / "Files")) {
        fs::path html = path;
        html.replace_extension(".html");
        const std::string relative =
            fs::relative(path, pipe / "Files").replace_extension().generic_string();
        // Pairs out of date are left out altogether, so they don't lower the share.
        if (fs::exists(html) && !outOfDate(relative)) {
            rtfpipe("rtfpipe/" + relative, readFile(path), readFile(html));
        }
    }
    for (const test::CodeCase& c : test::rtfpipeCodeCases(pipe)) {
        rtfpipe("rtfpipe/" + c.name, c.rtf, c.expected);
    }
    return cases;
}

// What tunebank-rtf --text prints for every file of both suites and every string of their test
// code, compared with what the suite expects, piece by piece: a cell's paragraphs or a line
// break joined into one line where the suite has two fail, a tab and a '|' are both a cell's end.
TEST(Corpus, TextAsTunebankRtfPrintsIt) {
    // Has to come before textCases, which would throw on a missing directory.
    SKIP_WITHOUT_CORPUS();
    const std::vector<TextCase> cases = textCases();
    std::size_t matched = 0;
    std::string report;
    for (const TextCase& c : cases) {
        const std::u32string got =
            joined(pieces(toUtf32(dumpText(RtfReader::read(c.rtf))), c.cellBars, !c.cellBars));
        // Line feeds are ASCII, so even a lossy case must have its pieces cut in the same places.
        if (c.lossy ? matchesLossily(got, c.expected) : got == c.expected) {
            ++matched;
        } else {
            report += "  " + c.name + ": " + difference(got, c.expected) + "\n";
        }
    }
    std::printf("--text: %s of the files and code strings\n%s",
                percent(matched, cases.size()).c_str(), report.c_str());
    // Guards the share below: if the strings in the suites' test code were no longer found, fewer
    // cases could still reach the floor.
    EXPECT_GT(cases.size(), 120u);
    // The floor at the share reached when it was set; docs/rtf-reader.md explains the rest.
    EXPECT_GE(share(matched, cases.size()), 120.0 / 125);
}

} // namespace
} // namespace tb::rtf
