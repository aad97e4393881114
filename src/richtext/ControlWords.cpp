/*
 * Maps the names of RTF control words to Word values and answers two questions about those values:
 * whether one starts a destination and which character one stands for. The names sit in a hash
 * table that is built once, on the first lookup, and only read afterwards. Several names may share
 * a Word, so code that acts on the result sees one case for all the spellings that are treated
 * alike. The character lookup depends on the order of the enum, so the two must change together.
 */
#include "ControlWords.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <string_view>
#include <utility>

namespace tb::rtf {
namespace {

// Word names by open addressing: a file is mostly control words, so a lookup is one short hash
// and usually one comparison.
class WordTable {
public:
    // A name already there keeps its word.
    void add(std::string_view name, Word word) {
        // Linear probing: from the hashed slot, step forward until the name or a free slot turns
        // up, wrapping from 1023 to 0. The mask does the wrapping and works only because Size is a
        // power of two.
        std::size_t i = hash(name);
        while (!names_[i].empty()) {
            if (names_[i] == name) {
                return;
            }
            i = (i + 1) & (Size - 1);
        }
        // Only the view is stored, not the letters, so a name must outlive the table. The string
        // literals below do.
        names_[i] = name;
        words_[i] = word;
    }

    Word find(std::string_view name) const {
        // Walks the same slots as add did, so the first free slot proves the name absent. That
        // holds because nothing is ever removed, and the loop ends because the table keeps free
        // slots.
        for (std::size_t i = hash(name); !names_[i].empty(); i = (i + 1) & (Size - 1)) {
            if (names_[i] == name) {
                return words_[i];
            }
        }
        return Word::Unknown;
    }

private:
    static constexpr unsigned SizeBits = 10;
    // If the words ever came near this number, probe runs would grow long, and in a full table a
    // search for an absent name would not end. Raise SizeBits before that.
    static constexpr std::size_t Size = std::size_t{1} << SizeBits; // well above the words' count

    // The length and three of the letters tell the words apart well enough; names are never
    // empty.
    static std::size_t hash(std::string_view name) {
        const auto at = [&](std::size_t i) { return static_cast<std::uint32_t>(name[i]); };
        // Length, first, middle and last letter take one byte each: "par" gives 0x72617003. Names
        // alike in all four collide, as oldcprops, oldpprops, oldsprops and oldtprops do, and are
        // then told apart by the full comparison while probing. An empty name would read outside
        // the view here.
        const std::uint32_t key = static_cast<std::uint32_t>(name.size()) | at(0) << 8 |
                                  at(name.size() / 2) << 16 | at(name.size() - 1) << 24;
        // The product wraps at 32 bits, which is well defined for unsigned values. Its top 10
        // bits, the ones that depend on the whole key, become a slot from 0 to 1023.
        return (key * 2654435761u) >> (32 - SizeBits);
    }

    // An empty view marks a free slot, which is the other reason an empty name cannot be stored.
    // The entry of words_ at the same index has meaning only when the name is set.
    std::array<std::string_view, Size> names_{};
    std::array<Word, Size> words_{};
};

const WordTable& words() {
    // A function-local static is initialised once, even when several threads make the first call
    // together, and is const from then on, so lookups need no lock.
    static const WordTable table = [] {
        WordTable t;
        // Names with one effect for the reader share a Word: sect, page and column all end a
        // paragraph like par, and highlight and chcbpat set the background like cb. Matching is
        // exact and case-sensitive.
        for (const auto& [name, word] : std::initializer_list<std::pair<std::string_view, Word>>{
                 {"fonttbl", Word::FontTable},
                 {"colortbl", Word::ColourTable},
                 {"pict", Word::Picture},
                 {"shppict", Word::ShapePicture},
                 {"field", Word::Field},
                 {"fldinst", Word::FieldInstruction},
                 {"fldrslt", Word::FieldResult},
                 {"listtext", Word::ListText},
                 {"footnote", Word::Footnote},
                 {"chftn", Word::FootnoteMark},
                 {"pntext", Word::ListText},
                 {"nesttableprops", Word::NestTableProps},
                 {"pn", Word::ListLevel},
                 {"pntxtb", Word::ListLevelBefore},
                 {"pntxta", Word::ListLevelAfter},
                 {"pnlvlblt", Word::ListBullet},
                 {"pnf", Word::ListFont},
                 {"pnfs", Word::ListFontSize},
                 {"pncf", Word::ListColour},
                 {"pnb", Word::ListBold},
                 {"pni", Word::ListItalic},
                 {"ansi", Word::Ansi},
                 {"mac", Word::Mac},
                 {"pc", Word::Pc},
                 {"pca", Word::Pca},
                 {"ansicpg", Word::AnsiCodePage},
                 {"deff", Word::DefaultFont},
                 {"bin", Word::Bin},
                 {"u", Word::Unicode},
                 {"uc", Word::UnicodeSkip},
                 {"upr", Word::UnicodePair},
                 {"ud", Word::UnicodeDestination},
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
                 {"deleted", Word::Deleted},
                 {"caps", Word::Caps},
                 {"scaps", Word::SmallCaps},
                 {"embo", Word::Emboss},
                 {"impr", Word::Engrave},
                 {"pard", Word::Pard},
                 {"ql", Word::AlignLeft},
                 {"qc", Word::AlignCentre},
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
             }) {
            t.add(name, word);
        }
        // Splits a list at its spaces and adds each name with the same word. From "ul uld uldash"
        // it adds "ul" and goes on with "uld uldash"; the last name has no space after it and
        // empties the list. Names must be parted by exactly one space, because a doubled or
        // leading one would pass an empty name to add.
        const auto addAll = [&t](std::string_view names, Word word) {
            while (!names.empty()) {
                const std::size_t space = names.find(' ');
                t.add(names.substr(0, space), word);
                names =
                    space == std::string_view::npos ? std::string_view{} : names.substr(space + 1);
            }
        };
        // Adjacent literals are joined as they stand, so a piece that is followed by another needs
        // its trailing space; without it the names on either side would merge into one.
        addAll("ul uld uldash uldashd uldashdd uldb ulhwave ulldash ulth ulthd ulthdash ulthdashd "
               "ulthdashdd ulthldash ululdbwave ulw ulwave",
               Word::Underline);
        // Destinations that hold no text of the document: tables, document properties, page
        // furniture, notes, drawing objects, form data, and the fallbacks of newer constructs.
        addAll("aftncn aftnsep aftnsepc annotation atnauthor atndate atnicn atnid atnref atntime "
               "atrfend atrfstart author background bkmkend bkmkstart blipuid buptim category "
               "colorschememapping comment company creatim datafield datastore defchp defpap do "
               "doccomm docvar expandedcolortbl falt fchars ffdeftext ffentrymcr ffexitmcr "
               "ffformat ffhelptext ffl ffname ffstattext filetbl fname footer footerf footerl "
               "footerr formfield ftncn ftnsep ftnsepc generator header headerf headerl "
               "headerr hlinkbase info keywords latentstyles lchars listoverridetable listpicture "
               "listtable manager mmathPr nonesttables nonshppict objclass objdata objname "
               "oldcprops oldpprops oldsprops oldtprops operator panose passwordhash pgdsctbl "
               "picprop printim private protusertbl revtbl revtim rsidtbl rxe "
               "shpinst shptxt sn sp stylesheet subject sv tc template themedata title txe "
               "userprops wgrffmtfilter xe xmlnstbl",
               Word::SkipDestination);
        return t;
    }();
    return table;
}

} // namespace

// The check for an empty name belongs here because hash reads the first and last letter without
// testing the length.
Word lookupWord(std::string_view name) {
    return name.empty() ? Word::Unknown : words().find(name);
}

// The answer follows this list and not the grouping in the enum: ShapePicture and Footnote stand
// under destinations there but give false here. A new destination word has to be added to the
// cases by hand.
bool isDestination(Word w) {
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
    case Word::ListLevel:
    case Word::ListLevelBefore:
    case Word::ListLevelAfter:
        return true;
    default:
        return false;
    }
}

char32_t characterOf(Word w) {
    // One entry for each word from Tab to RtlMark, in enum order. EnDash is two places after Tab
    // and so reads entry 2, 0x2013.
    static constexpr char32_t Characters[] = {
        U'\t',  0x2014, 0x2013, 0x2003, 0x2002, 0x2005, 0x2022, 0x2018, 0x2019,
        0x201C, 0x201D, 0x200D, 0x200C, 0x200B, 0x2060, 0x200E, 0x200F,
    };
    // Catches a word added to the range without its character, or the reverse. It compares only
    // the counts, so two swapped entries would still compile.
    static_assert(std::size(Characters) == static_cast<std::size_t>(Word::RtlMark) -
                                               static_cast<std::size_t>(Word::Tab) + 1);
    // Must come before the subtraction below, which would wrap to a huge index for a word ahead of
    // Tab.
    if (w < Word::Tab || w > Word::RtlMark) {
        return 0;
    }
    return Characters[static_cast<std::size_t>(w) - static_cast<std::size_t>(Word::Tab)];
}

} // namespace tb::rtf
