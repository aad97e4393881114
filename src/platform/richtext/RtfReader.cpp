/*
 * Turns a rich-text byte string into a StyledDocument in one forward pass. Reader::read()
 * dispatches on the next byte to the group, control-word or text code. A brace saves or restores a
 * State holding destination and formatting, and that destination decides what later words and
 * bytes mean. Decoded characters gather in text_ and reach the DocumentBuilder when the format
 * changes or a paragraph, cell, row or picture ends, so refresh() must run before text is added
 * and flushText() before structure is emitted. Fonts, colours and fields are kept for the whole
 * file and referred to by number from State.
 */
#include "RtfReader.h"

#include "CodePage.h"
#include "DocumentBuilder.h"
#include "PlainText.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace tb::rtf {
namespace {

// Where the text of a group goes.
enum class Dest : std::uint8_t {
    // The document's own text. Paragraph ends, cells, rows, pictures and links take effect in this
    // destination and are ignored or skipped in the others.
    Body,
    // Drops everything up to the end of the group. Nested groups inherit it through the copied
    // State, so one assignment silences a whole subtree.
    Skip,
    FontTable,
    ColourTable,
    // Text goes to the instruction string of the field in State::field, so this destination may be
    // entered only while that index is valid.
    FieldInstruction,
    Picture,
    Marker, // \listtext, \pntext: the list item's marker
};

// What has to be finished when the group closes.
enum class Kind : std::uint8_t { Plain, ColourTable, Picture, Field };

// The meanings the reader acts on, with several spellings folded into one: \sect, \page and
// \column are read as Par, and the underline styles as Underline. Words without an entry in the
// table become Unknown and change nothing, though they can still count as a Unicode fallback.
enum class Word : std::uint8_t {
    Unknown,
    // destinations
    FontTable,
    ColourTable,
    SkipDestination,
    Picture,
    // Kept apart from Picture because it opens no destination of its own: the picture sits in a
    // nested \pict group. Its counterpart \nonshppict is in the skip list, so the same picture is
    // not shown twice.
    ShapePicture,
    Field,
    FieldInstruction,
    FieldResult,
    ListText,
    NestTableProps,
    // document
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    Bin,
    Unicode,
    UnicodeSkip,
    // font table
    FontFamilyNil,
    FontFamilyRoman,
    FontFamilySwiss,
    FontFamilyModern,
    FontFamilyScript,
    FontFamilyDecor,
    FontFamilyTech,
    FontFamilyBidi,
    FontCharset,
    FontCodePage,
    // colour table
    Red,
    Green,
    Blue,
    // character formatting
    Plain,
    Font,
    FontSize,
    Bold,
    Italic,
    Underline,
    UnderlineNone,
    Strike,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Down,
    Colour,
    Background,
    Hidden,
    // paragraph formatting
    Pard,
    AlignLeft,
    AlignCenter,
    AlignRight,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    InTable,
    TableLevel,
    // breaks
    Par,
    Line,
    Cell,
    NestCell,
    Row,
    NestRow,
    // tables
    RowDefaults,
    RowLeft,
    CellRight,
    CellMergeFirst,
    CellMerge,
    CellVMergeFirst,
    CellVMerge,
    // pictures
    PngBlip,
    JpegBlip,
    OtherBlip,
    PicWidth,
    PicHeight,
    PicGoalWidth,
    PicGoalHeight,
    PicScaleX,
    PicScaleY,
    // characters
    Tab,
    EmDash,
    EnDash,
    EmSpace,
    EnSpace,
    QmSpace,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    Zwj,
    Zwnj,
    Zwbo,
    Zwnbo,
    LtrMark,
    RtlMark,
};

// Built on the first call and shared from then on. The keys are views of string literals, which
// live as long as the program, so no key text is copied. Names are case-sensitive, as RTF control
// words are.
const std::unordered_map<std::string_view, Word>& words() {
    static const std::unordered_map<std::string_view, Word> table = [] {
        std::unordered_map<std::string_view, Word> t{
            {"fonttbl", Word::FontTable},
            {"colortbl", Word::ColourTable},
            {"pict", Word::Picture},
            {"shppict", Word::ShapePicture},
            {"field", Word::Field},
            {"fldinst", Word::FieldInstruction},
            {"fldrslt", Word::FieldResult},
            {"listtext", Word::ListText},
            {"pntext", Word::ListText},
            {"nesttableprops", Word::NestTableProps},
            {"ansi", Word::Ansi},
            {"mac", Word::Mac},
            {"pc", Word::Pc},
            {"pca", Word::Pca},
            {"ansicpg", Word::AnsiCodePage},
            {"deff", Word::DefaultFont},
            {"bin", Word::Bin},
            {"u", Word::Unicode},
            {"uc", Word::UnicodeSkip},
            {"fnil", Word::FontFamilyNil},
            {"froman", Word::FontFamilyRoman},
            {"fswiss", Word::FontFamilySwiss},
            {"fmodern", Word::FontFamilyModern},
            {"fscript", Word::FontFamilyScript},
            {"fdecor", Word::FontFamilyDecor},
            {"ftech", Word::FontFamilyTech},
            {"fbidi", Word::FontFamilyBidi},
            {"fcharset", Word::FontCharset},
            {"cpg", Word::FontCodePage},
            {"red", Word::Red},
            {"green", Word::Green},
            {"blue", Word::Blue},
            {"plain", Word::Plain},
            {"f", Word::Font},
            {"fs", Word::FontSize},
            {"b", Word::Bold},
            {"i", Word::Italic},
            {"ulnone", Word::UnderlineNone},
            {"strike", Word::Strike},
            {"striked", Word::Strike},
            {"super", Word::Super},
            {"sub", Word::Sub},
            {"nosupersub", Word::NoSuperSub},
            {"up", Word::Up},
            {"dn", Word::Down},
            {"cf", Word::Colour},
            {"cb", Word::Background},
            {"highlight", Word::Background},
            {"chcbpat", Word::Background},
            {"v", Word::Hidden},
            {"pard", Word::Pard},
            {"ql", Word::AlignLeft},
            {"qc", Word::AlignCenter},
            {"qr", Word::AlignRight},
            {"qj", Word::AlignJustify},
            {"qd", Word::AlignJustify},
            {"li", Word::LeftIndent},
            {"ri", Word::RightIndent},
            {"fi", Word::FirstIndent},
            {"sb", Word::SpaceBefore},
            {"sa", Word::SpaceAfter},
            {"intbl", Word::InTable},
            {"itap", Word::TableLevel},
            {"par", Word::Par},
            {"sect", Word::Par},
            {"page", Word::Par},
            {"column", Word::Par},
            {"line", Word::Line},
            {"lbr", Word::Line},
            {"cell", Word::Cell},
            {"nestcell", Word::NestCell},
            {"row", Word::Row},
            {"nestrow", Word::NestRow},
            {"trowd", Word::RowDefaults},
            {"trleft", Word::RowLeft},
            {"cellx", Word::CellRight},
            {"clmgf", Word::CellMergeFirst},
            {"clmrg", Word::CellMerge},
            {"clvmgf", Word::CellVMergeFirst},
            {"clvmrg", Word::CellVMerge},
            {"pngblip", Word::PngBlip},
            {"jpegblip", Word::JpegBlip},
            {"emfblip", Word::OtherBlip},
            {"wmetafile", Word::OtherBlip},
            {"macpict", Word::OtherBlip},
            {"pmmetafile", Word::OtherBlip},
            {"dibitmap", Word::OtherBlip},
            {"wbitmap", Word::OtherBlip},
            {"picw", Word::PicWidth},
            {"pich", Word::PicHeight},
            {"picwgoal", Word::PicGoalWidth},
            {"pichgoal", Word::PicGoalHeight},
            {"picscalex", Word::PicScaleX},
            {"picscaley", Word::PicScaleY},
            {"tab", Word::Tab},
            {"emdash", Word::EmDash},
            {"endash", Word::EnDash},
            {"emspace", Word::EmSpace},
            {"enspace", Word::EnSpace},
            {"qmspace", Word::QmSpace},
            {"bullet", Word::Bullet},
            {"lquote", Word::LeftQuote},
            {"rquote", Word::RightQuote},
            {"ldblquote", Word::LeftDoubleQuote},
            {"rdblquote", Word::RightDoubleQuote},
            {"zwj", Word::Zwj},
            {"zwnj", Word::Zwnj},
            {"zwbo", Word::Zwbo},
            {"zwnbo", Word::Zwnbo},
            {"ltrmark", Word::LtrMark},
            {"rtlmark", Word::RtlMark},
        };
        for (std::string_view underline :
             {"ul", "uld", "uldash", "uldashd", "uldashdd", "uldb", "ulhwave", "ulldash", "ulth",
              "ulthd", "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw",
              "ulwave"}) {
            // emplace leaves an existing key as it is, so a name listed in the initializer above
            // would keep its meaning there if it were repeated in this list or the next one.
            t.emplace(underline, Word::Underline);
        }
        // Destinations that hold no text of the document: tables, document properties, page
        // furniture, notes, drawing objects, form data, and the fallbacks of newer constructs.
        for (std::string_view skip : {"aftncn",
                                      "aftnsep",
                                      "aftnsepc",
                                      "annotation",
                                      "atnauthor",
                                      "atndate",
                                      "atnicn",
                                      "atnid",
                                      "atnref",
                                      "atntime",
                                      "atrfend",
                                      "atrfstart",
                                      "author",
                                      "background",
                                      "bkmkend",
                                      "bkmkstart",
                                      "blipuid",
                                      "buptim",
                                      "category",
                                      "colorschememapping",
                                      "comment",
                                      "company",
                                      "creatim",
                                      "datafield",
                                      "datastore",
                                      "defchp",
                                      "defpap",
                                      "do",
                                      "doccomm",
                                      "docvar",
                                      "expandedcolortbl",
                                      "falt",
                                      "fchars",
                                      "ffdeftext",
                                      "ffentrymcr",
                                      "ffexitmcr",
                                      "ffformat",
                                      "ffhelptext",
                                      "ffl",
                                      "ffname",
                                      "ffstattext",
                                      "filetbl",
                                      "fname",
                                      "footer",
                                      "footerf",
                                      "footerl",
                                      "footerr",
                                      "footnote",
                                      "formfield",
                                      "ftncn",
                                      "ftnsep",
                                      "ftnsepc",
                                      "generator",
                                      "header",
                                      "headerf",
                                      "headerl",
                                      "headerr",
                                      "hlinkbase",
                                      "info",
                                      "keywords",
                                      "latentstyles",
                                      "lchars",
                                      "listoverridetable",
                                      "listpicture",
                                      "listtable",
                                      "manager",
                                      "mmathPr",
                                      "nonesttables",
                                      "nonshppict",
                                      "objclass",
                                      "objdata",
                                      "objname",
                                      "oldcprops",
                                      "oldpprops",
                                      "oldsprops",
                                      "oldtprops",
                                      "operator",
                                      "panose",
                                      "passwordhash",
                                      "pgdsctbl",
                                      "picprop",
                                      "pn",
                                      "pntxta",
                                      "pntxtb",
                                      "printim",
                                      "private",
                                      "protusertbl",
                                      "revtbl",
                                      "revtim",
                                      "rsidtbl",
                                      "rxe",
                                      "shpinst",
                                      "shptxt",
                                      "sn",
                                      "sp",
                                      "stylesheet",
                                      "subject",
                                      "sv",
                                      "tc",
                                      "template",
                                      "themedata",
                                      "title",
                                      "txe",
                                      "userprops",
                                      "wgrffmtfilter",
                                      "xe",
                                      "xmlnstbl"}) {
            // Entering one of these words sets Dest::Skip for its group. Removing a name from the
            // list makes it Unknown, and unless it is written with \*, its text would then flow
            // into the document.
            t.emplace(skip, Word::SkipDestination);
        }
        return t;
    }();
    return table;
}

Word lookup(std::string_view name) {
    const auto& table = words();
    const auto found = table.find(name);
    return found == table.end() ? Word::Unknown : found->second;
}

// Code pages some files name that stand close enough to one the reader has.
int codePageAlias(int number) {
    // Callers test CodePage::known() on the result and store the result too, not the number from
    // the file; otherwise 10001 would pass the test as 932 and then be looked up as 10001.
    switch (number) {
    case 10001:
        return 932;
    case 10002:
        return 950;
    case 10003:
        return 949;
    case 10008:
        return 936;
    case 20932:
        return 932;
    case 20936:
        return 936;
    default:
        return number;
    }
}

// Deepest table level accepted from \itap. It has to stay within the std::uint8_t of
// State::nesting, and it also bounds the size of rows_.
constexpr int maxNesting = 64;
// 126720 twips, which is 88 inches at 1440 twips per inch. Bounding lengths here keeps later sums
// and scalings of layout values well inside 32 bits.
constexpr std::int32_t maxTwips = 31680 * 4;
// The limits from here on stop a file from growing a row, an instruction or a font name without
// end. What exceeds them is dropped silently and reading goes on.
constexpr std::size_t maxCellsPerRow = 1024;
constexpr std::size_t maxFieldInstruction = 1 << 16;
constexpr std::size_t maxFontName = 256;

std::int32_t clampTwips(std::int32_t value) {
    return std::clamp(value, -maxTwips, maxTwips);
}

bool isHex(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The caller must have checked isHex() or isDigit() first. Setting bit 0x20 turns a capital into
// its small letter: 'B' is 0x42, becomes 0x62 and yields 1 + 10 = 11.
int hexValue(unsigned char c) {
    if (c <= '9') {
        return c - '0';
    }
    return (c | 0x20) - 'a' + 10;
}

bool isLetter(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c) {
    return c >= '0' && c <= '9';
}

// Compares with bit 0x20 set on both sides, which folds the case of ASCII letters without
// depending on the locale. It is used for field names and font names.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x | 0x20) == (y | 0x20);
           });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// A field instruction's words; a quoted argument is one word without its quotes.
std::vector<std::string> instructionWords(std::string_view instruction) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (i < instruction.size()) {
        const char c = instruction[i];
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (c == '"') {
            // A quote that is not closed runs to the end of the instruction. In that case stop + 1
            // lies one past the size, which ends the loop without reading further.
            const std::size_t end = instruction.find('"', i + 1);
            const std::size_t stop = end == std::string_view::npos ? instruction.size() : end;
            args.emplace_back(instruction.substr(i + 1, stop - i - 1));
            i = stop + 1;
        } else {
            std::size_t end = i;
            while (end < instruction.size() && instruction[end] != ' ' &&
                   instruction[end] != '\t') {
                ++end;
            }
            args.emplace_back(instruction.substr(i, end - i));
            i = end;
        }
    }
    return args;
}

// The target of a HYPERLINK field instruction: its address, "#name" for \l, or empty.
std::string hyperlinkTarget(std::string_view instruction) {
    const std::vector<std::string> args = instructionWords(instruction);
    if (args.empty() || !equalsIgnoringCase(args[0], "HYPERLINK")) {
        return {};
    }
    std::string address;
    std::string anchor;
    for (std::size_t k = 1; k < args.size(); ++k) {
        const std::string& arg = args[k];
        // Switches are exactly two characters long; the letter is folded to lower case, so \L
        // works like \l.
        if (arg.size() == 2 && arg[0] == '\\') {
            const char sw = static_cast<char>(arg[1] | 0x20);
            // \l, \o and \t own the word after them. It has to be stepped over, or a screen tip
            // given with \o before the address would be taken for the address. Other switches are
            // ignored without touching the next word, and so is one of these at the very end.
            if (k + 1 < args.size() && (sw == 'l' || sw == 'o' || sw == 't')) {
                if (sw == 'l') {
                    anchor = args[k + 1];
                }
                ++k;
            }
        } else if (address.empty()) {
            // The first word that is neither a switch nor a switch's argument is the address;
            // later ones are ignored.
            address = arg;
        }
    }
    if (!anchor.empty()) {
        // HYPERLINK "a.html" \l "top" gives a.html#top, and HYPERLINK \l "top" gives #top, since
        // the address is then empty.
        return address + "#" + anchor;
    }
    return address;
}

// SYMBOL code [\f "font"] [\s points] [\u]: one character, shown when the field has no result.
struct SymbolField {
    std::uint32_t code = 0;
    bool unicode = false;
    std::string font;
    // Zero means the field names no size, and the character keeps the size of the surrounding
    // text.
    int halfPoints = 0;
};

std::optional<SymbolField> symbolField(std::string_view instruction) {
    const std::vector<std::string> args = instructionWords(instruction);
    if (args.size() < 2 || !equalsIgnoringCase(args[0], "SYMBOL")) {
        return std::nullopt;
    }
    SymbolField symbol;
    const std::string& number = args[1];
    // The size test makes a bare "0x" fall through to the decimal path, where the x fails the
    // digit check and the field is refused.
    const bool hex = number.size() > 2 && number[0] == '0' && (number[1] | 0x20) == 'x';
    const std::string digits = hex ? number.substr(2) : number;
    // Eight digits fit std::uint32_t in both bases, at most 0xFFFFFFFF or 99999999, so the loop
    // below cannot overflow.
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    for (const char c : digits) {
        const auto u = static_cast<unsigned char>(c);
        if (!(hex ? isHex(u) : isDigit(u))) {
            return std::nullopt;
        }
        // hexValue() serves decimal digits as well. For 183 the code goes 1, 18, 183; for 0xB7 it
        // goes 11, then 11 * 16 + 7 = 183.
        symbol.code = symbol.code * (hex ? 16 : 10) + static_cast<std::uint32_t>(hexValue(u));
    }
    for (std::size_t k = 2; k < args.size(); ++k) {
        if (args[k].size() != 2 || args[k][0] != '\\') {
            continue;
        }
        const char sw = static_cast<char>(args[k][1] | 0x20);
        if (sw == 'u') {
            symbol.unicode = true;
        } else if ((sw == 'f' || sw == 's') && k + 1 < args.size()) {
            if (sw == 'f') {
                symbol.font = args[k + 1];
            } else {
                // Points become half-points, so \s 10 gives 20. The bound of 1638 points gives
                // 3276, the same ceiling that \fs has, and it fits the 16-bit size of a format.
                symbol.halfPoints = std::clamp(std::atoi(args[k + 1].c_str()), 0, 1638) * 2;
            }
            ++k;
        }
    }
    return symbol;
}

// A parser for one input, used once: read() moves the document out. The input is only viewed, so
// its bytes must outlive the reader.
class Reader {
public:
    // Without a brace, find() gives npos and the minimum makes pos_ the end of the input, so
    // read() has nothing to do. Starting on the brace means that the first group pushed is the
    // file's outermost one, which closeGroup() relies on.
    explicit Reader(std::string_view input) : in_(input), builder_(doc_) {
        // Only a byte-order mark or blanks come before the first brace (see isRtf).
        pos_ = std::min(in_.find('{'), in_.size());
    }

    // Each branch moves pos_ forward by at least one byte, which is what makes the loop end. done_
    // is set when the outermost group closes; leaving the loop without it means that the input ran
    // out or the builder is full, and the document is then marked as truncated.
    StyledDocument read() {
        while (pos_ < in_.size() && !done_) {
            if (builder_.full()) {
                break;
            }
            const auto c = static_cast<unsigned char>(in_[pos_]);
            switch (c) {
            case '{':
                ++pos_;
                openGroup();
                break;
            case '}':
                ++pos_;
                closeGroup();
                break;
            case '\\':
                ++pos_;
                control();
                break;
            // Raw line breaks only wrap the file and carry no text. They are passed over here
            // without touching a waiting double-byte lead or the fallback count, so a wrapped line
            // does not break a character apart.
            case '\r':
            case '\n':
                ++pos_;
                break;
            default:
                plainText();
                break;
            }
        }
        if (!done_) {
            doc_.truncated = true;
            // The text read so far is still closed properly, so a file cut off in mid-sentence
            // shows everything up to the cut.
            finishDocument();
        }
        return std::move(doc_);
    }

private:
    // What a brace saves and the matching brace restores. A new group starts as a copy, so
    // formatting and destination pass inwards and changes do not leak out. Things that must
    // survive the end of a group, such as fonts, colours and field contents, are members of Reader
    // instead.
    struct State {
        Dest dest = Dest::Body;
        Kind kind = Kind::Plain;
        // Kept as the file's number and resolved in refresh(), so \deff may come before the font
        // table that defines the font.
        std::int32_t font = -1; // font number in the file; -1 for the default font
        std::int32_t colour = -1;
        std::int32_t background = -1;
        std::int32_t link = -1;
        std::int32_t field = -1;  // the innermost field this group is in
        std::int32_t result = -1; // the field whose result this group is
        // Nested groups inherit the index, so output deep inside a result can still be credited to
        // its field by markShown().
        std::uint16_t halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        VerticalPosition position = VerticalPosition::Baseline;
        ParagraphFormat paragraph;
        bool inTable = false;
        bool nestedRowProps = false; // in \nesttableprops: row definitions of a nested table
        std::uint8_t nesting = 1;
        std::uint8_t unicodeSkip = 1;
    };

    // Maps a font number of the file to its place in doc_.fonts and to the code page that its
    // bytes are decoded with.
    struct FontInfo {
        std::int32_t index;
        int codePage; // 0: the document's
    };

    // The font table entry being read. It lives outside State because an entry may be spread over
    // nested groups; active is set by \f and cleared by commitFont().
    struct PendingFont {
        bool active = false;
        std::int32_t number = 0;
        FontFamily family = FontFamily::Nil;
        int charset = -1;
        int codePage = 0;
        std::string name;
    };

    // The colour being read. If no component was given before the semicolon, any stays false and
    // the entry means the automatic colour.
    struct PendingColour {
        bool any = false;
        Rgb rgb;
    };

    // Fields are addressed by index, since fields_ grows while outer fields are still open and a
    // pointer into it could dangle.
    struct Field {
        std::string instruction;
        // -2 is unresolved, -1 is resolved without a hyperlink, and zero or more is an index into
        // doc_.links. Keeping the answer stops a repeated \fldrslt from adding the same link
        // again.
        std::int32_t link = -2; // not yet looked at
        bool shown = false;     // its result showed something
    };

    struct PictureState {
        enum class Format : std::uint8_t { None, Png, Jpeg, Other } format = Format::None;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t goalWidth = 0;
        std::int32_t goalHeight = 0;
        std::int32_t scaleX = 100;
        std::int32_t scaleY = 100;
        // The first hex digit of a byte whose second digit has not come yet, or -1. It is kept
        // here because the digits of a pair may lie on different lines.
        int nibble = -1;
        std::string data;
    };

    struct RowDefinition {
        std::int32_t left = 0;
        std::vector<CellDefinition> cells;
        // Merge flags are written before the \cellx they belong to, so they wait here until that
        // word creates the cell.
        CellMerge horizontal = CellMerge::None;
        CellMerge vertical = CellMerge::None;
    };

    // --- groups ---

    void openGroup() {
        // A group boundary ends pending character-level state: an unfinished double-byte character
        // is dropped, no more fallback characters are skipped, and a \* no longer applies.
        dropLead();
        fallback_ = 0;
        star_ = false;
        // Groups beyond the depth limit are only counted. Their content is skipped and the count
        // finds the matching brace again without growing stack_. Once it is above zero, further
        // braces must be counted too, or the closing ones would pop the wrong State.
        if (overflow_ > 0 || stack_.size() >= static_cast<std::size_t>(RtfReader::maxDepth)) {
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
        // The copy must not inherit Kind, or a group nested in a picture or field would finish it
        // early, and the outer group would do so again.
        state_.kind = Kind::Plain;
    }

    void closeGroup() {
        dropLead();
        fallback_ = 0;
        star_ = false;
        // Counted groups close before stacked ones, the reverse of how they were opened.
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty()) {
            done_ = true;
            return;
        }
        // Catches an entry whose name has no closing semicolon. After a semicolon the pending font
        // is inactive again and this does nothing.
        if (state_.dest == Dest::FontTable) {
            commitFont();
        }
        // A last colour without its semicolon still counts. The test on any prevents the usual
        // table, which ends in a semicolon, from gaining an extra entry.
        if (state_.kind == Kind::ColourTable && colour_.any) {
            commitColour();
        }
        // The outermost State is not popped before finishing, because its paragraph format and
        // table level apply to the last paragraph, which may lack a \par.
        if (stack_.size() == 1) {
            // The file's outermost group: whatever follows it is not part of the document.
            finishDocument();
            done_ = true;
            return;
        }
        // Both values belong to the group being closed and have to be read before the State of the
        // enclosing group replaces them.
        const Kind kind = state_.kind;
        const std::int32_t field = state_.field;
        state_ = stack_.back();
        stack_.pop_back();
        dirty_ = true;
        // Finishing runs after the restore, so the picture or symbol is judged and formatted by
        // the text around the group: a picture inside hidden text is dropped, for instance.
        if (kind == Kind::Picture) {
            finishPicture();
        } else if (kind == Kind::Field) {
            finishField(field);
        }
    }

    void finishDocument() {
        flushText();
        builder_.finish(state_.paragraph, level());
    }

    bool skipping() const { return overflow_ > 0 || state_.dest == Dest::Skip; }

    // Zero is outside a table, 1 an outer cell, and 2 or more a nested one. \itap alone does not
    // enter a table; \intbl must be set as well. The maximum with 1 covers \itap0 followed by
    // \intbl.
    int level() const { return state_.inTable ? std::max<int>(1, state_.nesting) : 0; }

    // --- tokens ---

    void plainText() {
        // The first byte is known not to be special, since read() has handled those, so it can be
        // stepped over without a test.
        if (skipping()) {
            ++pos_;
            while (pos_ < in_.size() && !special(in_[pos_])) {
                ++pos_;
            }
            return;
        }
        // Picture data is a long run of hex digits, so it is consumed here in one go instead of a
        // trip through read() for each byte.
        if (state_.dest == Dest::Picture) {
            while (pos_ < in_.size() && !special(in_[pos_])) {
                pictureByte(static_cast<unsigned char>(in_[pos_++]));
            }
            return;
        }
        // A fast path that copies a run of ASCII in one append. It may be used only when nothing
        // is pending: a fallback character must be counted, a lead byte needs its trail, and a
        // lone high surrogate must first be replaced. Other destinations need to look at each
        // character.
        if ((state_.dest == Dest::Body || state_.dest == Dest::Marker) && fallback_ == 0 &&
            lead_ < 0 && high_ == 0) {
            refresh();
            // In these code pages an ASCII byte can mean something else: a trail byte in a
            // double-byte page, or a glyph in a symbol layout. In the rest, 0x20 to 0x7F are the
            // same in UTF-8 and need no decoding.
            if (!cp_.doubleByte() && cp_.number() != CodePage::Symbol &&
                cp_.number() != CodePage::Dingbats) {
                const std::size_t start = pos_;
                while (pos_ < in_.size()) {
                    const auto c = static_cast<unsigned char>(in_[pos_]);
                    if (c < 0x20 || c >= 0x80 || c == '\\' || c == '{' || c == '}') {
                        break;
                    }
                    ++pos_;
                }
                if (pos_ > start) {
                    // Hidden text is consumed but not stored. CharFormat carries no hidden flag,
                    // so it has to be filtered out before text_.
                    if (!state_.hidden) {
                        text_.append(in_.substr(start, pos_ - start));
                    }
                    return;
                }
            }
        }
        byte(static_cast<unsigned char>(in_[pos_++]));
    }

    static bool special(char c) {
        return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n';
    }

    void control() {
        if (pos_ >= in_.size()) {
            return;
        }
        const auto c = static_cast<unsigned char>(in_[pos_]);
        if (isLetter(c)) {
            controlWord();
            return;
        }
        // The symbol is stepped over even while skipping. An escaped brace would otherwise be seen
        // by read() as a real one, and the group count would go wrong.
        ++pos_;
        if (skipping()) {
            return;
        }
        controlSymbol(c);
    }

    void controlSymbol(unsigned char c) {
        // A \* applies to the control word directly after it, so another symbol in between cancels
        // it.
        if (c != '*') {
            star_ = false;
        }
        switch (c) {
        case '\'': {
            int value = 0;
            int digits = 0;
            // Takes up to two digits and accepts one alone. \'e9 becomes 14 * 16 + 9 = 233, which
            // byte() then decodes in the code page of the current font.
            while (digits < 2 && pos_ < in_.size() &&
                   isHex(static_cast<unsigned char>(in_[pos_]))) {
                value = value * 16 + hexValue(static_cast<unsigned char>(in_[pos_++]));
                ++digits;
            }
            if (digits > 0 && state_.dest != Dest::Picture) {
                byte(static_cast<unsigned char>(value));
            }
            break;
        }
        case '\\':
        case '{':
        case '}':
            if (state_.dest != Dest::Picture) {
                // Goes through byte(), not character(), so that the brace or backslash is mapped
                // by a symbol font like any other byte of the text.
                byte(c);
            }
            break;
        case '~':
            character(0x00A0);
            break;
        case '-':
            character(0x00AD);
            break;
        case '_':
            character(0x2011);
            break;
        case '*':
            star_ = true;
            break;
        case '\r':
        case '\n':
            // A backslash before a line break is another spelling of \par. With a CR LF pair the
            // CR is taken here and read() passes over the LF, so one paragraph ends, not two.
            word(Word::Par, 0, false);
            break;
        default:
            // \: (index subentry), \| (formula) and unknown symbols stand for nothing here;
            // they still take the place of a Unicode fallback character.
            consumeFallback();
            break;
        }
    }

    // Reads a name, an optional signed number and one delimiting blank, then decides whether the
    // word counts as a fallback, skips its group or takes effect. The order of these decisions
    // matters: the word must be parsed to its end before any early return, so that pos_ stands
    // behind it.
    void controlWord() {
        const std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(static_cast<unsigned char>(in_[pos_]))) {
            ++pos_;
        }
        // Longer names exist in no version of RTF; reading them as unknown keeps lookups cheap.
        std::string_view name = in_.substr(start, pos_ - start);
        if (name.size() > 32) {
            name = {};
        }
        bool negative = false;
        // A minus sign belongs to the word only if a digit follows; otherwise it is text and stays
        // for the next token.
        if (pos_ + 1 < in_.size() && in_[pos_] == '-' &&
            isDigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        bool hasParam = false;
        std::int64_t value = 0;
        constexpr std::int64_t limit = std::numeric_limits<std::int32_t>::max();
        while (pos_ < in_.size() && isDigit(static_cast<unsigned char>(in_[pos_]))) {
            hasParam = true;
            // Saturates at the largest 32-bit value instead of wrapping. One more digit on that
            // value still fits 64 bits, and its negation still fits 32.
            value = std::min(limit, value * 10 + (in_[pos_] - '0'));
            ++pos_;
        }
        // One blank ends the word and is not text; a second one is. For \bin this also puts pos_
        // on the first byte of the data.
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_;
        }
        const auto param = static_cast<std::int32_t>(negative ? -value : value);
        const Word w = lookup(name);
        const bool star = star_;
        star_ = false;
        if (skipping()) {
            // Binary data has to be jumped over even in a skipped group, since its bytes may
            // contain braces or backslashes that would be read as RTF.
            if (w == Word::Bin) {
                skipBinary(param);
            }
            return;
        }
        if (w != Word::Bin && w != Word::Unicode && consumeFallback()) {
            return;
        }
        if (star && !starredDestinationKept(w)) {
            state_.dest = Dest::Skip;
            dirty_ = true;
            return;
        }
        // A word between a lead byte and its trail breaks the character, so the lead is dropped
        // before the word can change the font and its code page.
        dropLead();
        word(w, param, hasParam);
    }

    // After \*, a reader skips the group unless it knows the destination.
    bool starredDestinationKept(Word w) const {
        // Inside a font table, an instruction or a list marker, starred groups hold extras such as
        // \*\falt or \*\panose, which must not be mixed into the name or text being gathered.
        if (state_.dest != Dest::Body) {
            return false;
        }
        switch (w) {
        case Word::FieldInstruction:
        case Word::ShapePicture:
        case Word::NestTableProps:
        case Word::Picture:
        case Word::ListText:
            return true;
        default:
            return false;
        }
    }

    void skipBinary(std::int32_t count) {
        // A negative count is read as zero and a count past the end stops at the end, so pos_
        // never passes in_.size().
        const std::size_t n = std::min<std::size_t>(std::max(count, 0), in_.size() - pos_);
        pos_ += n;
    }

    // --- control words by destination ---

    void word(Word w, std::int32_t param, bool hasParam) {
        switch (state_.dest) {
        case Dest::Skip:
            return;
        case Dest::FontTable:
            fontTableWord(w, param);
            return;
        case Dest::ColourTable:
            colourTableWord(w, param);
            return;
        case Dest::Picture:
            pictureWord(w, param);
            return;
        case Dest::FieldInstruction:
            if (w == Word::Unicode || w == Word::UnicodeSkip || w == Word::Bin) {
                textWord(w, param, hasParam);
            } else if (isDestination(w)) {
                // A nested \field is skipped as well, which keeps State::field pointing at the
                // field whose instruction is being gathered.
                state_.dest = Dest::Skip;
            }
            return;
        case Dest::Body:
        case Dest::Marker:
            textWord(w, param, hasParam);
            return;
        }
    }

    // Used where a destination makes no sense, so that its whole group is skipped and not read as
    // a name, a colour or picture data. ShapePicture is left out, because it has no destination of
    // its own.
    static bool isDestination(Word w) {
        switch (w) {
        case Word::FontTable:
        case Word::ColourTable:
        case Word::SkipDestination:
        case Word::Picture:
        case Word::Field:
        case Word::FieldInstruction:
        case Word::FieldResult:
        case Word::ListText:
        case Word::NestTableProps:
            return true;
        default:
            return false;
        }
    }

    void fontTableWord(Word w, std::int32_t param) {
        switch (w) {
        case Word::Font:
            // Starts the next entry. In a table written without inner groups or semicolons, the \f
            // of the next font is what ends the one before.
            if (font_.active && !font_.name.empty()) {
                commitFont();
            }
            font_ = PendingFont{};
            font_.active = true;
            font_.number = param;
            dirty_ = true;
            break;
        case Word::FontFamilyNil:
            font_.family = FontFamily::Nil;
            break;
        case Word::FontFamilyRoman:
            font_.family = FontFamily::Roman;
            break;
        case Word::FontFamilySwiss:
            font_.family = FontFamily::Swiss;
            break;
        case Word::FontFamilyModern:
            font_.family = FontFamily::Modern;
            break;
        case Word::FontFamilyScript:
            font_.family = FontFamily::Script;
            break;
        case Word::FontFamilyDecor:
            font_.family = FontFamily::Decor;
            break;
        case Word::FontFamilyTech:
            font_.family = FontFamily::Tech;
            break;
        case Word::FontFamilyBidi:
            font_.family = FontFamily::Bidi;
            break;
        case Word::FontCharset:
            font_.charset = param;
            // The charset can change the code page that the name itself is written in, so the next
            // byte must go through refresh() again.
            dirty_ = true;
            break;
        case Word::FontCodePage:
            font_.codePage = param;
            dirty_ = true;
            break;
        case Word::Unicode:
        case Word::UnicodeSkip:
            textWord(w, param, true);
            break;
        case Word::Bin:
            skipBinary(param);
            break;
        default:
            if (isDestination(w)) {
                state_.dest = Dest::Skip;
            }
            break;
        }
    }

    int pendingFontCodePage() const {
        // An explicit \cpg wins over the charset if it names a known page; the charset is the
        // second choice.
        if (CodePage::known(codePageAlias(font_.codePage))) {
            return codePageAlias(font_.codePage);
        }
        const int page = CodePage::forCharset(font_.charset);
        // The symbol charset does not tell which symbol font it is, so the name decides: "Symbol"
        // has its own layout and other names get the dingbat one. The full name must be known for
        // that, so the answer counts when the entry is committed.
        if (page == CodePage::Symbol && !equalsIgnoringCase(trim(font_.name), "Symbol")) {
            return CodePage::Dingbats;
        }
        return page;
    }

    void commitFont() {
        if (!font_.active) {
            return;
        }
        const int page = pendingFontCodePage();
        doc_.fonts.push_back(Font{std::string(trim(font_.name)), font_.family});
        // A font number defined twice takes its last definition. The earlier Font stays in
        // doc_.fonts, so indexes already handed out with text remain valid.
        fonts_[font_.number] = FontInfo{static_cast<std::int32_t>(doc_.fonts.size() - 1), page};
        font_ = PendingFont{};
        dirty_ = true;
    }

    void colourTableWord(Word w, std::int32_t param) {
        // The value is clamped before it is narrowed, so \red300 becomes 255 and not 44.
        const auto channel = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
        switch (w) {
        case Word::Red:
            colour_.rgb.red = channel;
            colour_.any = true;
            break;
        case Word::Green:
            colour_.rgb.green = channel;
            colour_.any = true;
            break;
        case Word::Blue:
            colour_.rgb.blue = channel;
            colour_.any = true;
            break;
        case Word::Bin:
            skipBinary(param);
            break;
        default:
            if (isDestination(w)) {
                state_.dest = Dest::Skip;
            }
            break;
        }
    }

    // Adds one entry per semicolon. {\colortbl;\red255\green0\blue0;} gives an empty entry 0 for
    // the automatic colour and red as entry 1, so the empty one must be stored too, or \cf1 would
    // point one place off.
    void commitColour() {
        if (colour_.any) {
            colours_.emplace_back(colour_.rgb);
        } else {
            colours_.emplace_back(std::nullopt);
        }
        colour_ = PendingColour{};
        dirty_ = true;
    }

    // Gathers format and sizes; the data arrives through pictureByte() or \bin. Sizes cannot be
    // negative, and a scale is kept between 1 and 1000 percent, so a scale of 0 does not make the
    // picture vanish.
    void pictureWord(Word w, std::int32_t param) {
        using Format = PictureState::Format;
        switch (w) {
        case Word::PngBlip:
            picture_.format = Format::Png;
            break;
        case Word::JpegBlip:
            picture_.format = Format::Jpeg;
            break;
        case Word::OtherBlip:
            picture_.format = Format::Other;
            break;
        case Word::PicWidth:
            picture_.width = std::clamp(param, 0, maxTwips);
            break;
        case Word::PicHeight:
            picture_.height = std::clamp(param, 0, maxTwips);
            break;
        case Word::PicGoalWidth:
            picture_.goalWidth = std::clamp(param, 0, maxTwips);
            break;
        case Word::PicGoalHeight:
            picture_.goalHeight = std::clamp(param, 0, maxTwips);
            break;
        case Word::PicScaleX:
            picture_.scaleX = std::clamp(param, 1, 1000);
            break;
        case Word::PicScaleY:
            picture_.scaleY = std::clamp(param, 1, 1000);
            break;
        case Word::Bin: {
            // The same bounds as in skipBinary(), but the bytes are kept, since they are the
            // picture itself and not hex digits.
            const std::size_t n = std::min<std::size_t>(std::max(param, 0), in_.size() - pos_);
            picture_.data.append(in_.substr(pos_, n));
            pos_ += n;
            break;
        }
        default:
            if (isDestination(w)) {
                state_.dest = Dest::Skip;
            }
            break;
        }
    }

    // Two digits make a byte: in "89" the 8 waits in nibble and the 9 completes 0x89. Blanks and
    // other characters between digits are ignored, and an odd digit at the end is dropped with the
    // PictureState.
    void pictureByte(unsigned char c) {
        if (!isHex(c)) {
            return;
        }
        const int v = hexValue(c);
        if (picture_.nibble < 0) {
            picture_.nibble = v;
        } else {
            picture_.data += static_cast<char>((picture_.nibble << 4) | v);
            picture_.nibble = -1;
        }
    }

    void finishPicture() {
        using Format = PictureState::Format;
        // The members are cleared before any return, so a rejected picture leaves no data behind
        // for the next one.
        PictureState p = std::move(picture_);
        picture_ = PictureState{};
        // Only PNG and JPEG data is passed on; metafiles and bitmaps are read and then dropped.
        // The State tested here is that of the text around the picture.
        if ((p.format != Format::Png && p.format != Format::Jpeg) || p.data.empty() ||
            state_.dest != Dest::Body || state_.hidden) {
            return;
        }
        // Without a goal size the picture's own pixels count at 96 per inch.
        const auto goal = [](std::int32_t goalTwips, std::int32_t pixels, std::int32_t scale) {
            // 1440 twips per inch divided by 96 pixels is 15 twips per pixel. A width of 200
            // pixels without a goal, scaled to 50 percent, gives 200 * 15 * 50 / 100 = 1500 twips.
            const std::int64_t base = goalTwips > 0 ? goalTwips : std::int64_t{pixels} * 15;
            return static_cast<std::int32_t>(std::min<std::int64_t>(base * scale / 100, maxTwips));
        };
        Picture picture;
        picture.format = p.format == Format::Png ? Picture::Format::Png : Picture::Format::Jpeg;
        picture.data = std::move(p.data);
        picture.width = goal(p.goalWidth, p.width, p.scaleX);
        picture.height = goal(p.goalHeight, p.height, p.scaleY);
        doc_.pictures.push_back(std::move(picture));
        markShown();
        // refresh() first, so that format_ is that of the surrounding text, then flushText(), so
        // that text before the picture also comes before it in the document.
        refresh();
        flushText();
        builder_.picture(static_cast<std::int32_t>(doc_.pictures.size() - 1), format_);
    }

    // Records that the innermost field result has produced output, which finishField() takes as a
    // reason not to draw the symbol itself.
    void markShown() {
        if (state_.result >= 0) {
            fields_[static_cast<std::size_t>(state_.result)].shown = true;
        }
    }

    // The page of a font named in a field: that of the font table's entry of that name, else
    // the symbol layouts for the usual symbol fonts.
    int namedFontCodePage(std::string_view name, std::int32_t& index) {
        for (const auto& [number, info] : fonts_) {
            if (doc_.fonts[static_cast<std::size_t>(info.index)].name == name) {
                index = info.index;
                return info.codePage;
            }
        }
        // The name is not in the font table, so it is added to the document's fonts but gets no
        // entry in fonts_, since the file has no number for it.
        doc_.fonts.push_back(Font{std::string(name), FontFamily::Nil});
        index = static_cast<std::int32_t>(doc_.fonts.size() - 1);
        if (equalsIgnoringCase(name, "Symbol")) {
            return CodePage::Symbol;
        }
        // Compared as prefixes, so that "Wingdings 2" and "Wingdings 3" are given the dingbat
        // layout too.
        for (std::string_view dingbats :
             {"Wingdings", "Webdings", "Zapf Dingbats", "ZapfDingbats"}) {
            if (name.size() >= dingbats.size() &&
                equalsIgnoringCase(name.substr(0, dingbats.size()), dingbats)) {
                return CodePage::Dingbats;
            }
        }
        // Zero stands for the document's code page, as in FontInfo.
        return 0;
    }

    void finishField(std::int32_t index) {
        // A field produces text here only if its result showed nothing, and only in visible body
        // text.
        if (index < 0 || fields_[static_cast<std::size_t>(index)].shown ||
            state_.dest != Dest::Body || state_.hidden) {
            return;
        }
        const auto symbol = symbolField(fields_[static_cast<std::size_t>(index)].instruction);
        if (!symbol) {
            return;
        }
        refresh();
        // A copy, so that the symbol's font and size apply to this one character and the cached
        // format of the running text stays as it is.
        CharFormat format = format_;
        int page = 0;
        if (!symbol->font.empty()) {
            page = namedFontCodePage(symbol->font, format.font);
        }
        if (symbol->halfPoints > 0) {
            format.halfPoints = static_cast<std::uint16_t>(symbol->halfPoints);
        }
        char32_t c = symbol->code;
        if (!symbol->unicode && c < 0x100) {
            c = CodePage::get(page != 0 ? page : codePage_).decode(static_cast<unsigned char>(c));
        }
        std::string text;
        appendUtf8(text, c);
        // Earlier text goes out first, because the symbol is handed to the builder directly and
        // would otherwise overtake it.
        flushText();
        builder_.text(text, format);
        markShown();
    }

    // Gives the definition being built. Index 1 is the outer table and 2 or more a nested level,
    // so a definition in \nesttableprops cannot overwrite the outer row it sits in; index 0 stays
    // unused. The reference is valid only until rows_ grows again.
    RowDefinition& rowDefinition() {
        const std::size_t index =
            state_.nestedRowProps ? std::max<std::size_t>(2, state_.nesting) : 1;
        if (rows_.size() <= index) {
            rows_.resize(index + 1);
        }
        return rows_[index];
    }

    void tableWord(Word w, std::int32_t param) {
        switch (w) {
        case Word::RowDefaults: {
            RowDefinition& row = rowDefinition();
            // \trowd starts from nothing. Without it a row reuses the cells of the row before at
            // its level, since ending a row does not clear its definition.
            row = RowDefinition{};
            break;
        }
        case Word::RowLeft:
            rowDefinition().left = clampTwips(param);
            break;
        case Word::CellMergeFirst:
            rowDefinition().horizontal = CellMerge::First;
            break;
        case Word::CellMerge:
            rowDefinition().horizontal = CellMerge::Continue;
            break;
        case Word::CellVMergeFirst:
            rowDefinition().vertical = CellMerge::First;
            break;
        case Word::CellVMerge:
            rowDefinition().vertical = CellMerge::Continue;
            break;
        case Word::CellRight: {
            RowDefinition& row = rowDefinition();
            // Cells past the limit are dropped, but the merge flags below are still cleared, so
            // they cannot stick to a later cell.
            if (row.cells.size() < maxCellsPerRow) {
                row.cells.push_back(
                    CellDefinition{clampTwips(param), row.horizontal, row.vertical});
            }
            row.horizontal = CellMerge::None;
            row.vertical = CellMerge::None;
            break;
        }
        case Word::Row:
        case Word::NestRow: {
            flushText();
            // \row ends a row of the outer table whatever the current level is, while \nestrow
            // means level 2 at least, even if \itap is missing.
            const int rowLevel = w == Word::Row ? 1 : std::max(2, level());
            // A level for which no row was ever defined gets an empty definition, without cell
            // edges.
            const RowDefinition& row = rows_.size() > static_cast<std::size_t>(rowLevel)
                                           ? rows_[static_cast<std::size_t>(rowLevel)]
                                           : RowDefinition{};
            builder_.endRow(rowLevel, row.left, row.cells);
            break;
        }
        case Word::Bin:
            skipBinary(param);
            break;
        default:
            if (isDestination(w)) {
                state_.dest = Dest::Skip;
            }
            break;
        }
    }

    void enterDestination(Dest dest) {
        state_.dest = dest;
        dirty_ = true;
    }

    // Resolves a field's hyperlink the first time it is asked for. It has to be called after the
    // instruction was read, which is why \fldrslt does it and not \field.
    std::int32_t linkOf(std::int32_t field) {
        if (field < 0 || static_cast<std::size_t>(field) >= fields_.size()) {
            return -1;
        }
        Field& f = fields_[static_cast<std::size_t>(field)];
        if (f.link == -2) {
            const std::string target = hyperlinkTarget(f.instruction);
            if (target.empty()) {
                f.link = -1;
            } else {
                doc_.links.push_back(target);
                f.link = static_cast<std::int32_t>(doc_.links.size() - 1);
            }
        }
        return f.link;
    }

    void textWord(Word w, std::int32_t param, bool hasParam) {
        // A toggle without a number or with one other than zero switches on: \b and \b1 do, \b0
        // switches off.
        const bool on = !hasParam || param != 0;
        State& s = state_;
        switch (w) {
        // destinations
        case Word::FontTable:
            enterDestination(Dest::FontTable);
            font_ = PendingFont{};
            break;
        case Word::ColourTable:
            enterDestination(Dest::ColourTable);
            s.kind = Kind::ColourTable;
            // A new table replaces the old one completely. Text already handed to the builder
            // holds its colours by value in its format and is not affected.
            colours_.clear();
            colour_ = PendingColour{};
            break;
        case Word::SkipDestination:
            enterDestination(Dest::Skip);
            break;
        case Word::Picture:
            // A picture in hidden text or in a list marker would be refused at the end anyway, so
            // its data is not gathered at all.
            if (s.dest == Dest::Body && !s.hidden) {
                enterDestination(Dest::Picture);
                s.kind = Kind::Picture;
                picture_ = PictureState{};
            } else {
                enterDestination(Dest::Skip);
            }
            break;
        case Word::ShapePicture:
            // The destination stays Body, so that the \pict group inside is read as an ordinary
            // picture.
            break;
        case Word::Field:
            fields_.emplace_back();
            s.field = static_cast<std::int32_t>(fields_.size() - 1);
            s.kind = Kind::Field;
            break;
        case Word::FieldInstruction:
            // An instruction without an open field has nowhere to go and is skipped. The check
            // also guarantees a valid State::field for emitDirect().
            enterDestination(s.field >= 0 && s.dest == Dest::Body ? Dest::FieldInstruction
                                                                  : Dest::Skip);
            break;
        case Word::FieldResult:
            s.result = s.field;
            if (s.dest == Dest::Body) {
                const std::int32_t link = linkOf(s.field);
                // An inner field without a hyperlink leaves the link of an outer one in place, so
                // a page number inside a link still belongs to that link.
                if (link >= 0) {
                    s.link = link;
                    dirty_ = true;
                }
            }
            break;
        case Word::ListText:
            enterDestination(s.dest == Dest::Body ? Dest::Marker : Dest::Skip);
            break;
        case Word::NestTableProps:
            // Read as ordinary content: some writers put the nested cells' text in it too.
            s.nestedRowProps = true;
            break;

        // document
        case Word::Ansi:
            codePage_ = 1252;
            break;
        case Word::Mac:
            codePage_ = 10000;
            break;
        case Word::Pc:
            codePage_ = 437;
            break;
        case Word::Pca:
            codePage_ = 850;
            break;
        case Word::AnsiCodePage:
            if (CodePage::known(codePageAlias(param))) {
                // An unknown page leaves the current one in force, which is 1252 unless another
                // word has changed it.
                codePage_ = codePageAlias(param);
            }
            break;
        case Word::DefaultFont:
            defaultFont_ = param;
            break;
        case Word::Bin:
            skipBinary(param);
            break;
        case Word::Unicode:
            unicode(param);
            return;
        case Word::UnicodeSkip:
            s.unicodeSkip = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
            break;

        // character formatting
        case Word::Plain:
            // Resets character formatting only. The link stays, as it comes from the enclosing
            // field and not from a formatting word.
            s.font = -1;
            s.halfPoints = 24;
            s.bold = s.italic = s.underline = s.strike = s.hidden = false;
            s.position = VerticalPosition::Baseline;
            s.colour = s.background = -1;
            break;
        case Word::Font:
            s.font = std::max(param, 0);
            break;
        case Word::FontSize:
            // Half-points: 24 is 12 points and the default, also used for a missing, zero or
            // negative size.
            s.halfPoints = static_cast<std::uint16_t>(param > 0 ? std::min(param, 3276) : 24);
            break;
        case Word::Bold:
            s.bold = on;
            break;
        case Word::Italic:
            s.italic = on;
            break;
        case Word::Underline:
            s.underline = on;
            break;
        case Word::UnderlineNone:
            s.underline = false;
            break;
        case Word::Strike:
            s.strike = on;
            break;
        case Word::Super:
            s.position = VerticalPosition::Superscript;
            break;
        case Word::Sub:
            s.position = VerticalPosition::Subscript;
            break;
        case Word::NoSuperSub:
            s.position = VerticalPosition::Baseline;
            break;
        case Word::Up:
            s.position = param != 0 ? VerticalPosition::Superscript : VerticalPosition::Baseline;
            break;
        case Word::Down:
            s.position = param != 0 ? VerticalPosition::Subscript : VerticalPosition::Baseline;
            break;
        case Word::Colour:
            // Colour 0 is kept as an index, since entry 0 of the table may define a colour; for a
            // background, 0 means none.
            s.colour = std::max(param, 0);
            break;
        case Word::Background:
            s.background = param > 0 ? param : -1;
            break;
        case Word::Hidden:
            s.hidden = on;
            break;

        // paragraph formatting
        case Word::Pard:
            // Also leaves the table, so a paragraph that belongs to a cell must repeat \intbl
            // after \pard. Character formatting is not touched.
            s.paragraph = ParagraphFormat{};
            s.inTable = false;
            s.nesting = 1;
            break;
        case Word::AlignLeft:
            s.paragraph.alignment = Alignment::Left;
            break;
        case Word::AlignCenter:
            s.paragraph.alignment = Alignment::Center;
            break;
        case Word::AlignRight:
            s.paragraph.alignment = Alignment::Right;
            break;
        case Word::AlignJustify:
            s.paragraph.alignment = Alignment::Justify;
            break;
        case Word::LeftIndent:
            // Indents may be negative, which places text outside the margin; the spacing before
            // and after a paragraph may not.
            s.paragraph.leftIndent = clampTwips(param);
            break;
        case Word::RightIndent:
            s.paragraph.rightIndent = clampTwips(param);
            break;
        case Word::FirstIndent:
            s.paragraph.firstIndent = clampTwips(param);
            break;
        case Word::SpaceBefore:
            s.paragraph.spaceBefore = std::clamp(param, 0, maxTwips);
            break;
        case Word::SpaceAfter:
            s.paragraph.spaceAfter = std::clamp(param, 0, maxTwips);
            break;
        case Word::InTable:
            s.inTable = true;
            break;
        case Word::TableLevel:
            // Clamped before it is narrowed to eight bits, or \itap257 would come out as 1. \itap0
            // names the level outside tables and so clears inTable too.
            s.nesting = static_cast<std::uint8_t>(std::clamp(param, 0, maxNesting));
            if (param <= 0) {
                s.inTable = false;
            }
            break;

        // breaks
        case Word::Par:
            // The paragraph takes the format in force at its end, not at its start. In a list
            // marker the break is ignored, so the marker stays on the line of its item.
            if (s.dest == Dest::Body) {
                flushText();
                builder_.endParagraph(s.paragraph, level());
            }
            break;
        case Word::Line:
            character('\n');
            return;
        case Word::Cell:
        case Word::NestCell:
            if (s.dest == Dest::Body) {
                flushText();
                // \cell closes a cell of the outer table even if \intbl is missing; \nestcell
                // closes one at level 2 or deeper.
                builder_.endCell(s.paragraph, w == Word::Cell ? 1 : std::max(2, level()));
            }
            break;
        case Word::Row:
        case Word::NestRow:
        case Word::RowDefaults:
        case Word::RowLeft:
        case Word::CellRight:
        case Word::CellMergeFirst:
        case Word::CellMerge:
        case Word::CellVMergeFirst:
        case Word::CellVMerge:
            if (s.dest == Dest::Body) {
                tableWord(w, param);
            }
            break;

        // characters
        case Word::Tab:
            character('\t');
            return;
        case Word::EmDash:
            character(0x2014);
            return;
        case Word::EnDash:
            character(0x2013);
            return;
        case Word::EmSpace:
            character(0x2003);
            return;
        case Word::EnSpace:
            character(0x2002);
            return;
        case Word::QmSpace:
            character(0x2005);
            return;
        case Word::Bullet:
            character(0x2022);
            return;
        case Word::LeftQuote:
            character(0x2018);
            return;
        case Word::RightQuote:
            character(0x2019);
            return;
        case Word::LeftDoubleQuote:
            character(0x201C);
            return;
        case Word::RightDoubleQuote:
            character(0x201D);
            return;
        case Word::Zwj:
            character(0x200D);
            return;
        case Word::Zwnj:
            character(0x200C);
            return;
        case Word::Zwbo:
            character(0x200B);
            return;
        case Word::Zwnbo:
            character(0x2060);
            return;
        case Word::LtrMark:
            character(0x200E);
            return;
        case Word::RtlMark:
            character(0x200F);
            return;

        default:
            return;
        }
        // Reached by the cases that break, which may have changed something refresh() caches.
        // Cases that only emit characters return before it, which spares a needless rebuild of the
        // format. A new case that changes State has to end with break.
        dirty_ = true;
    }

    // --- text ---

    bool consumeFallback() {
        if (fallback_ > 0) {
            --fallback_;
            return true;
        }
        return false;
    }

    // Forgets a lead byte whose trail did not follow directly; no replacement character is written
    // for it.
    void dropLead() { lead_ = -1; }

    // A byte of text, written as itself or as \'hh, in the code page of the current font.
    void byte(unsigned char b) {
        if (consumeFallback()) {
            return;
        }
        switch (state_.dest) {
        case Dest::Body:
        case Dest::Marker:
        case Dest::FontTable:
        case Dest::FieldInstruction:
            break;
        case Dest::ColourTable:
            // In the colour table a semicolon ends an entry, and other bytes mean nothing there.
            if (b == ';') {
                commitColour();
            }
            return;
        default:
            return;
        }
        // The code page must match the current font before the byte is looked at, since the same
        // byte can be a letter in one page and a lead byte in another.
        refresh();
        // A lead byte and its trail arrive as separate calls. In page 932, \'83\'65 stores 0x83 on
        // the first call and decodes the pair on the second. lead_ is cleared before emit(), so
        // the trail cannot be used twice.
        if (lead_ >= 0) {
            const auto lead = static_cast<unsigned char>(lead_);
            lead_ = -1;
            emit(cp_.decode(lead, b));
            return;
        }
        if (cp_.leadByte(b)) {
            lead_ = b;
            return;
        }
        emit(cp_.decode(b));
    }

    // A character a control word or symbol stands for.
    void character(char32_t c) {
        // Named characters count as one fallback character too. They are given as Unicode, so the
        // code page of the font plays no part.
        if (consumeFallback()) {
            return;
        }
        dropLead();
        emit(c);
    }

    void unicode(std::int32_t param) {
        if (consumeFallback()) {
            return;
        }
        dropLead();
        char32_t c =
            param < 0 ? static_cast<char32_t>(param + 65536) : static_cast<char32_t>(param);
        if (c > 0x10FFFF) {
            c = 0xFFFD;
        }
        // Set before the surrogate branches return, because each half of a pair is followed by its
        // own fallback characters.
        fallback_ = state_.unicodeSkip;
        if (c >= 0xD800 && c <= 0xDBFF) {
            // Two high halves in a row: the first can no longer find its partner, so it becomes
            // U+FFFD and the second one waits instead.
            if (high_ != 0) {
                emitDirect(0xFFFD);
            }
            high_ = c;
            return;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) {
            if (high_ != 0) {
                // For U+1F600 the halves are 0xD83D and 0xDE00: 0x10000 + (0x3D << 10) + 0x200 =
                // 0x1F600. emitDirect() is used here, because emit() would treat a waiting half as
                // unpaired.
                const char32_t combined = 0x10000 + ((high_ - 0xD800) << 10) + (c - 0xDC00);
                high_ = 0;
                emitDirect(combined);
            } else {
                emitDirect(0xFFFD);
            }
            return;
        }
        refresh();
        // Symbol fonts keep their glyphs at U+F020..U+F0FF; their Unicode twins read anywhere.
        if ((cp_.number() == CodePage::Symbol || cp_.number() == CodePage::Dingbats) &&
            c >= 0xF020 && c <= 0xF0FF) {
            // Symbol fonts are decoded by byte, so 0xF0B7 is reduced to 0xB7 and goes through the
            // same layout as \'b7 would.
            c = cp_.decode(static_cast<unsigned char>(c - 0xF000));
        }
        emit(c);
    }

    // For a character that is no surrogate. If a high half is still waiting, it turns into U+FFFD
    // in front of this character.
    void emit(char32_t c) {
        if (high_ != 0) {
            high_ = 0;
            emitDirect(0xFFFD);
        }
        emitDirect(c);
    }

    void emitDirect(char32_t c) {
        if (c < 0x20 && c != '\t' && c != '\n') {
            return;
        }
        switch (state_.dest) {
        case Dest::Body:
        case Dest::Marker:
            if (!state_.hidden) {
                // Must come before the append: if the format has changed, refresh() sends out the
                // old text, and the new character then starts the next run.
                refresh();
                appendUtf8(text_, c);
                markShown();
            }
            break;
        case Dest::FontTable:
            // The semicolon is recognised after decoding, so a byte of that value inside a
            // double-byte character does not end the name.
            if (c == ';') {
                commitFont();
            } else if (font_.active && font_.name.size() < maxFontName) {
                appendUtf8(font_.name, c);
            }
            break;
        case Dest::FieldInstruction: {
            std::string& instruction = fields_[static_cast<std::size_t>(state_.field)].instruction;
            // Checked before the append, so the text may pass the limit by the few bytes of one
            // character but is never cut inside a UTF-8 sequence.
            if (instruction.size() < maxFieldInstruction) {
                appendUtf8(instruction, c);
            }
            break;
        }
        default:
            break;
        }
    }

    // Brings the cached format and code page up to the group's state; text gathered under the
    // previous format goes out first.
    void refresh() {
        // Most calls end here: text arrives far more often than formatting changes, and rebuilding
        // the format takes a font lookup and two colour lookups.
        if (!dirty_) {
            return;
        }
        dirty_ = false;
        CharFormat f;
        int page = 0;
        const std::int32_t number = state_.font >= 0 ? state_.font : defaultFont_;
        if (const auto found = fonts_.find(number); found != fonts_.end()) {
            f.font = found->second.index;
            page = found->second.codePage;
        }
        if (state_.dest == Dest::FontTable) {
            // A symbol font's name is ordinary text; only its characters use its layout.
            page = font_.active ? pendingFontCodePage() : 0;
            if (page == CodePage::Symbol || page == CodePage::Dingbats) {
                page = 0;
            }
        }
        f.halfPoints = state_.halfPoints;
        f.bold = state_.bold;
        f.italic = state_.italic;
        f.underline = state_.underline;
        f.strike = state_.strike;
        f.position = state_.position;
        f.colour = colourAt(state_.colour);
        f.background = colourAt(state_.background);
        f.link = state_.link;
        cp_ = CodePage::get(page != 0 ? page : codePage_);
        // Setting a property and undoing it before any text leaves the format equal, so the run
        // goes on instead of being split. A change of destination also ends a run, since markers
        // and body text go to different calls of the builder.
        if (f != format_ || state_.dest != textDest_) {
            flushText();
            format_ = f;
            textDest_ = state_.dest;
        }
    }

    std::optional<Rgb> colourAt(std::int32_t index) const {
        // An index outside the table, or -1 for no colour set, gives the automatic colour.
        if (index < 0 || static_cast<std::size_t>(index) >= colours_.size()) {
            return std::nullopt;
        }
        return colours_[static_cast<std::size_t>(index)];
    }

    // Hands the gathered run to the builder with the format and destination it was gathered under,
    // not with those in state_, which may have moved on. It must be called before anything else is
    // sent to the builder, to keep the order of the document.
    void flushText() {
        if (text_.empty()) {
            return;
        }
        if (textDest_ == Dest::Marker) {
            builder_.marker(text_, format_);
        } else {
            builder_.text(text_, format_);
        }
        text_.clear();
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    StyledDocument doc_;
    // Has to stay declared after doc_: members are built in the order of declaration, and the
    // builder is constructed from doc_.
    DocumentBuilder builder_;
    bool done_ = false;

    State state_;
    // The States of the enclosing groups; the innermost one is state_ itself and is not in here.
    std::vector<State> stack_;
    // Open groups beyond the depth limit, which have no entry in stack_.
    std::size_t overflow_ = 0;
    bool star_ = false;

    int codePage_ = 1252;
    std::int32_t defaultFont_ = 0;
    // Keyed by the number in the file, which need not start at zero or be contiguous.
    std::unordered_map<std::int32_t, FontInfo> fonts_;
    PendingFont font_;
    std::vector<std::optional<Rgb>> colours_;
    PendingColour colour_;
    std::vector<Field> fields_;
    PictureState picture_;
    // Indexed by table level, and kept from one row to the next.
    std::vector<RowDefinition> rows_;

    std::size_t fallback_ = 0; // Unicode fallback characters still to skip
    int lead_ = -1;            // a double-byte lead waiting for its trail
    char32_t high_ = 0;        // a high surrogate waiting for its low half

    // Set by whatever changes the font, colours, format or destination, and cleared by refresh().
    // Missing it after such a change leaves text in the old format or code page. It starts true so
    // that the first text builds its format.
    bool dirty_ = true;
    CharFormat format_;
    CodePage cp_ = CodePage::get(1252);
    // The destination text_ was gathered for. It tells flushText() whether the run is a list
    // marker.
    Dest textDest_ = Dest::Body;
    std::string text_;
};

} // namespace

// Looks for the opening brace and \rtf behind an optional UTF-8 byte-order mark and blanks. The
// version number is not checked. The view is a local copy, so the caller's input still has its
// prefix, and short or empty input simply fails the comparison.
bool RtfReader::isRtf(std::string_view input) {
    if (input.substr(0, 3) == "\xEF\xBB\xBF") {
        input.remove_prefix(3);
    }
    while (!input.empty() && (input.front() == ' ' || input.front() == '\t' ||
                              input.front() == '\r' || input.front() == '\n')) {
        input.remove_prefix(1);
    }
    return input.substr(0, 5) == "{\\rtf";
}

// Input without the RTF signature is handed to the plain-text reader, so a text file with a wrong
// extension is still shown.
StyledDocument RtfReader::read(std::string_view input) {
    if (!isRtf(input)) {
        return readPlainText(input);
    }
    return Reader(input).read();
}

} // namespace tb::rtf
