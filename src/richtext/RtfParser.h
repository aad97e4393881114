#pragma once

#include "CharacterDecoder.h"
#include "CodePage.h"
#include "ColourTable.h"
#include "DocumentBuilder.h"
#include "Fields.h"
#include "FontTable.h"
#include "GroupStack.h"
#include "OldStyleLists.h"
#include "PictureReader.h"
#include "RowDefinitions.h"
#include "RtfReader.h"
#include "TextOutput.h"
#include "Tokenizer.h"

#include <string_view>

namespace tb::rtf {

// Reads the tokens of an RTF file into a styled document. It owns the reading's state (the
// current group's, and the tables, fields and lists read so far) and sends each word and
// character where the group's destination says; the parts it sends them to know only their
// own concern.
class RtfParser {
public:
    RtfParser(std::string_view input, const ReadLimits& limits);

    StyledDocument read();

private:
    // groups
    void openGroup();
    void closeGroup();
    void finishGroup(const GroupState& inner);
    void finishDocument();
    void startFootnote();
    void finishFootnote(const ParagraphFormat& last);
    // Where paragraphs go: the body's builder, or the footnotes' inside a footnote.
    DocumentBuilder& builder() { return state_.footnote ? notes_ : builder_; }
    bool skipping() const;
    void enter(Destination dest);

    // tokens
    void text(std::string_view bytes);
    void symbol(char c);
    void controlWord(const Token& token);
    void binary(std::string_view bytes);
    bool starredDestinationKept(Word w) const;

    // words by destination
    void word(Word w, std::int32_t param, bool hasParam);
    void bodyWord(Word w, std::int32_t param, bool hasParam);
    bool destinationWord(Word w);
    bool documentWord(Word w, std::int32_t param);
    bool breakWord(Word w, std::int32_t param);
    void listLevelWord(Word w, std::int32_t param, bool hasParam);

    // finished parts
    void finishPicture();
    void finishField(std::int32_t field);
    void addListMarker();
    void markShown();

    // text
    void byte(unsigned char b);
    void character(char32_t c);
    void unicode(std::int32_t param);
    void emit(const Characters& characters);
    void emit(char32_t c);
    void refresh() { output_.refresh(state_, codePage_, defaultFont_); }

    Tokenizer tokens_;
    StyledDocument doc_;
    ItemBudget budget_; // the body's and the footnotes' together
    DocumentBuilder builder_;
    StyledDocument footnotes_; // only its blocks: they follow the body's at the end
    DocumentBuilder notes_;
    int footnoteCount_ = 0;
    bool done_ = false;

    GroupState state_;
    GroupStack groups_;
    bool star_ = false; // the last token was \*

    int codePage_ = 1252;
    std::int32_t defaultFont_ = 0;
    FontTable fonts_;
    ColourTable colours_;
    PictureReader picture_;
    Fields fields_;
    OldStyleLists lists_;
    RowDefinitions rows_;
    CharacterDecoder decoder_;

    TextOutput output_;
};

} // namespace tb::rtf
