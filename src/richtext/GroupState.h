#pragma once

#include "ControlWords.h"
#include "StyledDocument.h"

#include <cstdint>

namespace tb::rtf {

// Where the text of a group goes.
enum class Destination : std::uint8_t {
    Body,
    Skip,
    FontTable,
    ColourTable,
    FieldInstruction,
    Picture,
    Marker,        // \listtext, \pntext: the list item's marker
    ListLevel,     // \pn: an old-style list definition
    ListLevelText, // \pntxtb, \pntxta: the text around its number
};

// What has to be finished when the group closes.
enum class GroupKind : std::uint8_t {
    Plain,
    ColourTable,
    Picture,
    Field,
    ListLevel,
    AnsiAlternative, // the first group inside \upr: the text again, for readers without \ud
    Footnote,
};

// Character formatting as the file states it: fonts and colours by their numbers in its tables.
// \plain sets all of it back.
struct CharState {
    std::int32_t font = -1; // -1 for the document's default font
    std::int32_t colour = -1;
    std::int32_t background = -1;
    std::uint16_t halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    bool deleted = false; // a tracked deletion: the file's final text leaves it out
    bool allCaps = false;
    bool smallCaps = false;
    bool emboss = false;
    bool engrave = false;
    VerticalPosition position = VerticalPosition::Baseline;
};

// What a group sets, and the groups inside it start from.
struct GroupState {
    Destination dest = Destination::Body;
    GroupKind kind = GroupKind::Plain;
    CharState chars;
    std::int32_t link = -1;      // index into the document's links
    std::int32_t field = -1;     // the innermost field this group is in
    std::int32_t result = -1;    // the field whose result this group is
    std::int32_t listLevel = -1; // the paragraph's \pn definition
    bool listLevelAfter = false; // in \pntxta rather than \pntxtb
    ParagraphFormat paragraph;
    bool inTable = false;
    bool nestedRowProps = false; // in \nesttableprops: row definitions of a nested table
    bool unicodePair = false;    // in \upr, before its first group
    bool footnote = false;       // in a footnote, whose text goes to the document's end
    std::uint8_t nesting = 1;
    std::uint8_t unicodeSkip = 1;

    bool invisible() const { return chars.hidden || chars.deleted; }
    // The table nesting level of the group's paragraphs, 0 outside tables.
    int level() const;
    // Applies a word of character or paragraph formatting; false for any other word.
    bool applyFormatting(Word w, std::int32_t param, bool hasParam);
};

} // namespace tb::rtf
