#include "ControlWords.h"

#include <iterator>
#include <string_view>
#include <unordered_map>

namespace tb::rtf {
namespace {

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
        };
        const auto addAll = [&t](std::string_view names, Word word) {
            while (!names.empty()) {
                const std::size_t space = names.find(' ');
                t.emplace(names.substr(0, space), word);
                names =
                    space == std::string_view::npos ? std::string_view{} : names.substr(space + 1);
            }
        };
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
               "footerr footnote formfield ftncn ftnsep ftnsepc generator header headerf headerl "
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

Word lookupWord(std::string_view name) {
    const auto& table = words();
    const auto found = table.find(name);
    return found == table.end() ? Word::Unknown : found->second;
}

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
    static constexpr char32_t Characters[] = {
        U'\t',  0x2014, 0x2013, 0x2003, 0x2002, 0x2005, 0x2022, 0x2018, 0x2019,
        0x201C, 0x201D, 0x200D, 0x200C, 0x200B, 0x2060, 0x200E, 0x200F,
    };
    static_assert(std::size(Characters) == static_cast<std::size_t>(Word::RtlMark) -
                                               static_cast<std::size_t>(Word::Tab) + 1);
    if (w < Word::Tab || w > Word::RtlMark) {
        return 0;
    }
    return Characters[static_cast<std::size_t>(w) - static_cast<std::size_t>(Word::Tab)];
}

} // namespace tb::rtf
