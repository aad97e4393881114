#pragma once

#include <cstdint>
#include <string_view>

namespace tb::rtf {

// The control words the reader acts on; every other word is Unknown and ignored.
enum class Word : std::uint8_t {
    Unknown,
    // destinations
    FontTable,
    ColourTable,
    SkipDestination,
    Picture,
    ShapePicture,
    Field,
    FieldInstruction,
    FieldResult,
    ListText,
    Footnote,
    NestTableProps,
    ListLevel,
    ListLevelBefore,
    ListLevelAfter,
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
    UnicodePair,        // \upr: an ANSI group, then the same text in \ud
    UnicodeDestination, // \ud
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
    // old-style list definitions
    ListBullet,
    ListFont,
    ListFontSize,
    ListColour,
    ListBold,
    ListItalic,
    // colour table
    Red,
    Green,
    Blue,
    // character formatting: the on/off words first, in the order of their table
    Bold,
    Italic,
    Underline,
    Strike,
    Hidden,
    Deleted,
    Caps,
    SmallCaps,
    Emboss,
    Engrave,
    Plain,
    Font,
    FontSize,
    UnderlineNone,
    Super,
    Sub,
    NoSuperSub,
    Up,
    Down,
    Colour,
    Background,
    // paragraph formatting
    Pard,
    AlignLeft,
    AlignCentre,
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
    FootnoteMark, // \chftn: the footnote's number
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

Word lookupWord(std::string_view name);

// Whether the word starts a destination: a group whose text is not the document's, or not
// only.
bool isDestination(Word w);

// The character a word from Tab to RtlMark stands for; 0 for other words.
char32_t characterOf(Word w);

} // namespace tb::rtf
