#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tb::rtf {

// Lengths are in twips (1/1440 inch) and font sizes in half points, the units RTF writes.

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(Rgb, Rgb) = default;
};

enum class FontFamily : std::uint8_t { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };

struct Font {
    std::string name;
    FontFamily family = FontFamily::Nil;
    // A symbol font (Symbol, Wingdings...) whose characters the reader gave as their Unicode
    // equivalents: a viewer draws them in a font that has those, not in the symbol font. Those
    // it has no equivalent for stay in the Private Use Area at U+F020..U+F0FF, where the symbol
    // font itself has them.
    bool symbol = false;

    friend bool operator==(const Font&, const Font&) = default;
};

enum class VerticalPosition : std::uint8_t { Baseline, Superscript, Subscript };

struct CharFormat {
    std::int32_t font = -1; // index into StyledDocument::fonts; -1 leaves the viewer's own font
    std::int32_t link = -1; // index into StyledDocument::links
    std::uint16_t halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool allCaps = false;   // shown in capitals, whatever the text's case
    bool smallCaps = false; // lower case shown as small capitals
    bool emboss = false;    // raised, as if pressed out of the page
    bool engrave = false;   // sunk, as if pressed into it
    VerticalPosition position = VerticalPosition::Baseline;
    std::optional<Rgb> colour;     // empty: the viewer's text colour ("auto")
    std::optional<Rgb> background; // empty: no highlight

    double points() const { return halfPoints / 2.0; }

    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

// Text in UTF-8; "\n" is a line break inside the paragraph, "\t" a tab. A run with a picture
// index stands for that picture and has no text.
struct Run {
    std::string text;
    CharFormat format;
    std::int32_t picture = -1; // index into StyledDocument::pictures
};

enum class Alignment : std::uint8_t { Left, Centre, Right, Justify };

struct ParagraphFormat {
    Alignment alignment = Alignment::Left;
    std::int32_t leftIndent = 0;
    std::int32_t rightIndent = 0;
    std::int32_t firstIndent = 0; // relative to leftIndent, negative for a hanging indent
    std::int32_t spaceBefore = 0;
    std::int32_t spaceAfter = 0;

    friend bool operator==(const ParagraphFormat&, const ParagraphFormat&) = default;
};

struct Paragraph {
    ParagraphFormat format;
    std::vector<Run> runs;
    // The first markerRuns runs are the list item's marker ("1.", a bullet, with its tab).
    std::uint32_t markerRuns = 0;

    std::string text() const; // marker and body, pictures left out
    std::string bodyText() const;
};

struct Block;

enum class CellMerge : std::uint8_t { None, First, Continue };

struct TableCell {
    std::vector<Block> blocks;
    std::int32_t width = 0;
    CellMerge horizontalMerge = CellMerge::None;
    CellMerge verticalMerge = CellMerge::None;
};

struct TableRow {
    std::vector<TableCell> cells;
};

struct Table {
    std::vector<TableRow> rows;
};

struct Block {
    std::variant<Paragraph, Table> content;

    const Paragraph* paragraph() const { return std::get_if<Paragraph>(&content); }
    const Table* table() const { return std::get_if<Table>(&content); }
};

struct Picture {
    enum class Format : std::uint8_t { Png, Jpeg };
    Format format = Format::Png;
    std::string data;       // the file's bytes
    std::int32_t width = 0; // goal size; 0 when the file gives none
    std::int32_t height = 0;
};

struct StyledDocument {
    std::vector<Block> blocks;
    std::vector<Font> fonts;
    std::vector<std::string> links;
    std::vector<Picture> pictures;
    // Set when the reader stopped early: the input ended inside a group, or the document
    // outgrew the reader's limits. What was read before is all there.
    bool truncated = false;

    const Font* fontOf(const CharFormat& format) const;
    const std::string* linkOf(const CharFormat& format) const;
};

} // namespace tb::rtf
