/*
 * Drives the reading of an RTF file: read() pulls tokens one by one, and state_.dest decides what
 * each may do. Opening a group saves state_ and closing it brings the outer state back, after
 * which finishGroup() delivers what the inner group collected. Bytes pass through decoder_ to
 * emit(), which hands the characters to the text output, font table, field or list. The text
 * output works from settings taken by refresh(), so a change of formatting or tables has to be
 * followed by invalidate(), and its pending text flushed before anything else goes to a builder.
 */
#include "RtfParser.h"

#include <algorithm>
#include <string>
#include <utility>

namespace tb::rtf {

// Members are initialised in the order the header declares them: doc_, budget_ and footnotes_
// stand ahead of the builders that take them, and output_ comes last because it is given four of
// the others.
RtfParser::RtfParser(std::string_view input, const ReadLimits& limits)
    : tokens_(input), budget_{limits.maxItems}, builder_(doc_, budget_),
      notes_(footnotes_, budget_), groups_(limits.maxDepth), fonts_(doc_.fonts),
      output_(builder_, fonts_, colours_, lists_) {
}

// Reading ends at the close of the outermost group, at the end of the input or when the builder is
// full; the last two mark the document truncated. The document is moved out, so a parser can be
// read once.
StyledDocument RtfParser::read() {
    while (!done_ && !builder_.full()) {
        const Token token = tokens_.next();
        switch (token.kind) {
        case Token::Kind::End:
            // The input ended inside the outermost group.
            doc_.truncated = true;
            finishDocument();
            return std::move(doc_);
        case Token::Kind::GroupOpen:
            openGroup();
            break;
        case Token::Kind::GroupClose:
            closeGroup();
            break;
        case Token::Kind::ControlWord:
            controlWord(token);
            break;
        case Token::Kind::Binary:
            binary(token.text);
            break;
        case Token::Kind::Symbol:
            symbol(token.symbol);
            break;
        case Token::Kind::Hex:
            if (!skipping()) {
                star_ = false;
                // Picture data comes as plain hex text or after \bin, so a \'hh escape inside a
                // picture adds nothing to it.
                if (token.hasParam && state_.dest != Destination::Picture) {
                    byte(static_cast<unsigned char>(token.param));
                }
            }
            break;
        case Token::Kind::Text:
            text(token.text);
            break;
        }
    }
    if (!done_) {
        doc_.truncated = true;
        finishDocument();
    }
    return std::move(doc_);
}

// --- groups ---

void RtfParser::openGroup() {
    decoder_.reset();
    star_ = false;
    groups_.open(state_);
    // The new group inherits everything else, destination and formatting included. The kind starts
    // afresh so that a group nested in a picture or field does not finish it a second time.
    state_.kind = GroupKind::Plain;
    if (state_.unicodePair) {
        // \upr's first group holds the text for readers that do not know \ud, which follows.
        state_.unicodePair = false;
        state_.kind = GroupKind::AnsiAlternative;
        state_.dest = Destination::Skip;
    }
}

void RtfParser::closeGroup() {
    decoder_.reset();
    star_ = false;
    if (groups_.empty()) {
        done_ = true;
        return;
    }
    // The destination is inherited, so this runs for each font's own group in the table as well as
    // for the table itself. A group inside it that turned to Skip commits nothing.
    if (state_.dest == Destination::FontTable) {
        fonts_.commit();
    }
    // Tested by kind, not destination: only the group that held \colortbl closes the table, not
    // one nested in it.
    if (state_.kind == GroupKind::ColourTable) {
        colours_.close();
    }
    // The outermost group is not popped, because finishDocument() still needs its paragraph
    // formatting for the last paragraph.
    if (groups_.depth() == 1) {
        // The file's outermost group: whatever follows it is not part of the document.
        finishDocument();
        done_ = true;
        return;
    }
    // From here state_ is the outer group's, and what the closed group gathered is read from
    // inner. Pictures and fields are therefore placed with the destination, visibility and
    // formatting of the text around them.
    const GroupState inner = std::exchange(state_, groups_.close());
    output_.invalidate();
    finishGroup(inner);
}

void RtfParser::finishGroup(const GroupState& inner) {
    switch (inner.kind) {
    case GroupKind::Picture:
        finishPicture();
        break;
    case GroupKind::Field:
        finishField(inner.field);
        break;
    case GroupKind::ListLevel:
        // A list definition is a property of the paragraph around its group.
        state_.listLevel = inner.listLevel;
        break;
    case GroupKind::AnsiAlternative:
        state_.unicodePair = false;
        break;
    case GroupKind::Footnote:
        finishFootnote(inner.paragraph);
        break;
    case GroupKind::Plain:
    case GroupKind::ColourTable:
        break;
    }
}

void RtfParser::finishDocument() {
    if (state_.footnote) {
        // Cut short inside a footnote: it ends there, and so does the body.
        finishFootnote(state_.paragraph);
        // The body paragraph's own formatting is still saved in an outer group, so it ends with
        // the defaults.
        builder_.finish(ParagraphFormat{}, 0);
    } else {
        output_.flush();
        builder_.finish(state_.paragraph, state_.level());
    }
    // The box has no pages: footnotes follow the text, in their order.
    doc_.truncated = doc_.truncated || footnotes_.truncated;
    // Pictures and links met in a footnote were registered in doc_ too, so these blocks can be
    // moved over without renumbering.
    for (Block& block : footnotes_.blocks) {
        doc_.blocks.push_back(std::move(block));
    }
}

void RtfParser::startFootnote() {
    GroupState& s = state_;
    output_.setBuilder(notes_);
    ++footnoteCount_;
    s.kind = GroupKind::Footnote;
    s.footnote = true;
    // A footnote set in a table cell or list must not take on the body's paragraph, table or list
    // state. The values belong to this group, so its close restores the body's.
    s.paragraph = ParagraphFormat{};
    s.inTable = false;
    s.nesting = 1;
    s.listLevel = -1;
}

void RtfParser::finishFootnote(const ParagraphFormat& last) {
    // The order matters: text still pending belongs to the note, so it is flushed before the last
    // paragraph ends and before output goes back to the body.
    output_.flush();
    notes_.finish(last, 0);
    output_.setBuilder(builder_);
}

bool RtfParser::skipping() const {
    return state_.dest == Destination::Skip;
}

// Turns the rest of the current group, and the groups opened inside it, to another destination;
// the group's close undoes it.
void RtfParser::enter(Destination dest) {
    state_.dest = dest;
    output_.invalidate();
}

// --- tokens ---

void RtfParser::text(std::string_view bytes) {
    if (skipping()) {
        return;
    }
    if (state_.dest == Destination::Picture) {
        // Data that comes before the word naming a PNG or JPEG is dropped, since the kind is not
        // known until then.
        if (picture_.wanted()) {
            picture_.hex(bytes);
        }
        return;
    }
    const bool textDest = state_.dest == Destination::Body || state_.dest == Destination::Marker;
    // Runs of plain ASCII are appended whole and other bytes go one at a time. In page 1252,
    // "caf", the byte 0xE9 and " au" take the fast path, byte() and the fast path again.
    while (!bytes.empty()) {
        // Printable ASCII reads the same in every single-byte page but the symbol layouts.
        if (textDest && decoder_.idle()) {
            // The page depends on the current font, so it has to be brought up to date before it
            // is asked for.
            refresh();
            const CodePage& page = output_.page();
            if (!page.doubleByte() && page.number() != CodePage::Symbol &&
                page.number() != CodePage::Dingbats) {
                std::size_t n = 0;
                // A byte from 0x80 up fails this test whether char is signed (negative) or
                // unsigned (above 0x7F).
                while (n < bytes.size() && bytes[n] >= 0x20 && bytes[n] < 0x7F) {
                    ++n;
                }
                if (n > 0) {
                    if (!state_.invisible()) {
                        output_.append(bytes.substr(0, n));
                        markShown();
                    }
                    bytes.remove_prefix(n);
                    continue;
                }
            }
        }
        byte(static_cast<unsigned char>(bytes.front()));
        bytes.remove_prefix(1);
    }
}

void RtfParser::symbol(char c) {
    if (skipping()) {
        return;
    }
    if (c != '*') {
        star_ = false;
    }
    // An escaped backslash or brace is a byte of text and may be part of a fallback character;
    // other symbols end a pair begun before them.
    if (c != '\\' && c != '{' && c != '}') {
        decoder_.endFallbackPair();
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        if (state_.dest != Destination::Picture) {
            byte(static_cast<unsigned char>(c));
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
        // A backslash before a line break counts as \par. It goes through word(), so the
        // destination still decides whether a paragraph ends.
        word(Word::Par, 0, false);
        break;
    default:
        // \: (index subentry), \| (formula) and unknown symbols stand for nothing here;
        // they still take the place of a Unicode fallback character.
        decoder_.consumeFallback();
        break;
    }
}

void RtfParser::controlWord(const Token& token) {
    // \* holds for the very next token only, so it is cleared before any of the returns below.
    const bool star = std::exchange(star_, false);
    decoder_.endFallbackPair();
    if (skipping()) {
        return;
    }
    if (token.word != Word::Unicode && decoder_.consumeFallback()) {
        return;
    }
    // The rest of the group is skipped, nested groups included, so text of a destination the
    // reader does not know stays out of the document.
    if (star && !starredDestinationKept(token.word)) {
        enter(Destination::Skip);
        return;
    }
    decoder_.dropLead();
    // Most words of a word processor's file are ones the reader has no use for.
    if (token.word != Word::Unknown) {
        word(token.word, token.param, token.hasParam);
    }
}

void RtfParser::binary(std::string_view bytes) {
    const bool star = std::exchange(star_, false);
    decoder_.endFallbackPair();
    if (skipping()) {
        return;
    }
    if (star) {
        enter(Destination::Skip);
        return;
    }
    decoder_.dropLead();
    // Raw bytes outside a picture are dropped here and are not read as text.
    if (state_.dest == Destination::Picture) {
        picture_.binary(bytes);
    }
}

// After \*, a reader skips the group unless it knows the destination.
bool RtfParser::starredDestinationKept(Word w) const {
    // Inside a font table, picture or other special destination every starred word is skipped, so
    // extras such as \*\panose do not end up in a font's name.
    if (state_.dest != Destination::Body) {
        return false;
    }
    switch (w) {
    case Word::FieldInstruction:
    case Word::ShapePicture:
    case Word::NestTableProps:
    case Word::Picture:
    case Word::ListText:
    case Word::ListLevel:
    case Word::UnicodeDestination:
        return true;
    default:
        return false;
    }
}

// --- words by destination ---

void RtfParser::word(Word w, std::int32_t param, bool hasParam) {
    switch (state_.dest) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        if (fonts_.word(w, param)) {
            output_.invalidate();
        } else if (w == Word::Unicode || w == Word::UnicodeSkip) {
            bodyWord(w, param, true);
        } else if (isDestination(w)) {
            // A destination the table has no use for is skipped, or its text would be taken for
            // part of a font name. The other special destinations below do the same.
            state_.dest = Destination::Skip;
        }
        return;
    case Destination::ColourTable:
        if (!colours_.word(w, param) && isDestination(w)) {
            state_.dest = Destination::Skip;
        }
        return;
    case Destination::Picture:
        if (!picture_.word(w, param) && isDestination(w)) {
            state_.dest = Destination::Skip;
        }
        return;
    case Destination::ListLevel:
        listLevelWord(w, param, hasParam);
        return;
    case Destination::FieldInstruction:
    case Destination::ListLevelText:
        // Only words that stand for characters count here. Formatting words are ignored, so they
        // change neither the instruction nor the group's state.
        if (w == Word::Unicode || w == Word::UnicodeSkip || characterOf(w) != 0) {
            bodyWord(w, param, hasParam);
        } else if (isDestination(w)) {
            state_.dest = Destination::Skip;
        }
        return;
    case Destination::Body:
    case Destination::Marker:
        bodyWord(w, param, hasParam);
        return;
    }
}

void RtfParser::bodyWord(Word w, std::int32_t param, bool hasParam) {
    // The first handler that takes the word ends the chain. Any of them may have changed what the
    // output settings depend on, so they are invalidated without asking which.
    if (state_.applyFormatting(w, param, hasParam) || destinationWord(w) ||
        documentWord(w, param) || breakWord(w, param)) {
        output_.invalidate();
        return;
    }
    if (w == Word::Unicode) {
        unicode(param);
    } else if (const char32_t c = characterOf(w)) {
        character(c);
    }
}

bool RtfParser::destinationWord(Word w) {
    GroupState& s = state_;
    switch (w) {
    case Word::FontTable:
        enter(Destination::FontTable);
        fonts_.begin();
        return true;
    case Word::ColourTable:
        enter(Destination::ColourTable);
        s.kind = GroupKind::ColourTable;
        colours_.begin();
        return true;
    case Word::SkipDestination:
    case Word::ListLevelBefore:
    case Word::ListLevelAfter:
        enter(Destination::Skip);
        return true;
    case Word::Picture:
        // A picture in hidden text, a list marker or the like is skipped whole, so its data is not
        // collected.
        if (s.dest == Destination::Body && !s.invisible()) {
            enter(Destination::Picture);
            s.kind = GroupKind::Picture;
            picture_.begin();
        } else {
            enter(Destination::Skip);
        }
        return true;
    case Word::ShapePicture:
    case Word::UnicodeDestination:
        // Nothing to enter: the group's content is read in the destination it already has.
        return true;
    case Word::UnicodePair:
        s.unicodePair = true;
        return true;
    case Word::Field:
        if (const std::int32_t field = fields_.open(); field >= 0) {
            s.field = field;
            s.kind = GroupKind::Field;
        }
        return true;
    case Word::FieldInstruction:
        enter(s.field >= 0 && s.dest == Destination::Body ? Destination::FieldInstruction
                                                          : Destination::Skip);
        return true;
    case Word::FieldResult:
        s.result = s.field;
        if (s.dest == Destination::Body) {
            // The link comes from the instruction read so far, so \fldinst has to precede
            // \fldrslt. A field that yields no link keeps the one inherited from a field around
            // it.
            if (const std::int32_t link = fields_.link(s.field, doc_.links); link >= 0) {
                s.link = link;
            }
        }
        return true;
    case Word::ListText:
        enter(s.dest == Destination::Body ? Destination::Marker : Destination::Skip);
        return true;
    case Word::Footnote:
        // There is one builder for notes, so a footnote inside a footnote is skipped, not nested.
        if (s.dest == Destination::Body && !s.footnote && !s.invisible()) {
            startFootnote();
        } else {
            enter(Destination::Skip);
        }
        return true;
    case Word::NestTableProps:
        // Read as ordinary content: some writers put the nested cells' text in it too.
        s.nestedRowProps = true;
        return true;
    case Word::ListLevel:
        if (const std::int32_t level = s.dest == Destination::Body ? lists_.add() : -1;
            level >= 0) {
            s.listLevel = level;
            s.kind = GroupKind::ListLevel;
            enter(Destination::ListLevel);
        } else {
            enter(Destination::Skip);
        }
        return true;
    default:
        return false;
    }
}

bool RtfParser::documentWord(Word w, std::int32_t param) {
    switch (w) {
    case Word::Ansi:
        codePage_ = 1252;
        return true;
    case Word::Mac:
        codePage_ = 10000;
        return true;
    case Word::Pc:
        codePage_ = 437;
        return true;
    case Word::Pca:
        codePage_ = 850;
        return true;
    case Word::AnsiCodePage:
        // An unknown page leaves the one set earlier in force.
        if (CodePage::known(CodePage::canonical(param))) {
            codePage_ = CodePage::canonical(param);
        }
        return true;
    case Word::DefaultFont:
        defaultFont_ = param;
        return true;
    case Word::UnicodeSkip:
        // Part of the group's state, so closing the group restores the former count. Values
        // outside the byte are clamped: -1 becomes 0 and 300 becomes 255.
        state_.unicodeSkip = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
        return true;
    default:
        return false;
    }
}

bool RtfParser::breakWord(Word w, std::int32_t param) {
    GroupState& s = state_;
    switch (w) {
    case Word::Par:
        if (s.dest == Destination::Body) {
            addListMarker();
            builder().endParagraph(s.paragraph, s.level());
        }
        return true;
    case Word::Line:
        character('\n');
        return true;
    case Word::FootnoteMark:
        // The reference in the text comes before its footnote, the mark in the note inside it.
        for (const char c : std::to_string(s.footnote ? footnoteCount_ : footnoteCount_ + 1)) {
            character(static_cast<char32_t>(c));
        }
        return true;
    case Word::Cell:
    case Word::NestCell:
        if (s.dest == Destination::Body) {
            addListMarker();
            // \cell belongs to level 1 whatever the paragraph says, and \nestcell to level 2 at
            // least, even when the paragraph's level is lower. Rows below follow the same rule, so
            // a row meets its own cells.
            builder().endCell(s.paragraph, w == Word::Cell ? 1 : std::max(2, s.level()));
        }
        return true;
    case Word::Row:
    case Word::NestRow:
        if (s.dest == Destination::Body) {
            output_.flush();
            const int level = w == Word::Row ? 1 : std::max(2, s.level());
            const RowDefinition& row = rows_.at(level);
            builder().endRow(s.paragraph, level, row.left, row.cells);
        }
        return true;
    default:
        // Row definition words are taken in the body only; elsewhere they are left unhandled.
        return s.dest == Destination::Body && rows_.word(w, param, s.nestedRowProps, s.nesting);
    }
}

void RtfParser::listLevelWord(Word w, std::int32_t param, bool hasParam) {
    switch (lists_.word(state_.listLevel, w, param, hasParam)) {
    case OldStyleLists::Effect::Applied:
        return;
    case OldStyleLists::Effect::TextBefore:
    case OldStyleLists::Effect::TextAfter:
        enter(Destination::ListLevelText);
        // One destination serves both texts; this flag tells emit() which of them the characters
        // belong to.
        state_.listLevelAfter = w == Word::ListLevelAfter;
        return;
    case OldStyleLists::Effect::None:
        if (isDestination(w)) {
            enter(Destination::Skip);
        }
        return;
    }
}

// --- finished parts ---

void RtfParser::finishPicture() {
    // Called before the checks, so the reader is emptied even when the picture is then discarded.
    std::optional<Picture> picture = picture_.finish();
    if (!picture || state_.dest != Destination::Body || state_.invisible()) {
        return;
    }
    doc_.pictures.push_back(std::move(*picture));
    markShown();
    refresh();
    // Text read before the picture is flushed first, or it would land after it. The format is
    // current because refresh() has just run.
    output_.flush();
    builder().picture(static_cast<std::int32_t>(doc_.pictures.size() - 1), output_.format());
}

void RtfParser::finishField(std::int32_t field) {
    // The field's group has closed already, so a character the field stands for takes the
    // formatting around the field.
    if (field < 0 || state_.dest != Destination::Body || state_.invisible()) {
        return;
    }
    refresh();
    const std::optional<Run> run = fields_.symbol(field, output_.format(), fonts_, codePage_);
    if (!run) {
        return;
    }
    output_.flush();
    builder().text(run->text, run->format);
    markShown();
}

// A paragraph of an old-style bulleted list that came without its \pntext gets the bullet its
// \pn defines.
void RtfParser::addListMarker() {
    // Flushed first so that marker text still pending reaches the builder before hasMarker() is
    // asked. The callers rely on this flush as well before they end a paragraph or cell, so it
    // runs outside lists too.
    output_.flush();
    if (state_.listLevel < 0 || builder().hasMarker()) {
        return;
    }
    refresh();
    if (const auto run = lists_.marker(state_.listLevel, output_.format(), fonts_, colours_)) {
        builder().marker(run->text, run->format);
    }
}

void RtfParser::markShown() {
    if (state_.result >= 0) {
        fields_.markShown(state_.result);
    }
}

// --- text ---

// A byte of text, written as itself or as \'hh, in the code page of the current font.
void RtfParser::byte(unsigned char b) {
    // Fallback bytes are counted off before the destination is looked at. The page is needed
    // because a fallback character may take two bytes in a double-byte one.
    if (decoder_.inFallback()) {
        refresh();
        decoder_.skipFallbackByte(b, output_.page());
        return;
    }
    switch (state_.dest) {
    case Destination::Body:
    case Destination::Marker:
    case Destination::FontTable:
    case Destination::FieldInstruction:
    case Destination::ListLevelText:
        break;
    case Destination::ColourTable:
        // Colours are given by words; the semicolon that ends each entry is the one byte that
        // counts.
        if (b == ';') {
            colours_.endEntry();
            output_.invalidate();
        }
        return;
    default:
        return;
    }
    refresh();
    emit(decoder_.byte(b, output_.page()));
}

void RtfParser::character(char32_t c) {
    emit(decoder_.character(c));
}

void RtfParser::unicode(std::int32_t param) {
    refresh();
    emit(decoder_.unicode(param, state_.unicodeSkip, output_.page()));
}

void RtfParser::emit(const Characters& characters) {
    for (const char32_t c : characters) {
        emit(c);
    }
}

void RtfParser::emit(char32_t c) {
    // Control characters are dropped for every destination; tab and newline pass, and \line relies
    // on the latter.
    if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
        return;
    }
    switch (state_.dest) {
    case Destination::Body:
        if (!state_.invisible()) {
            refresh();
            output_.append(c);
            markShown();
        }
        break;
    case Destination::Marker:
        if (!state_.invisible()) {
            refresh();
            // A symbol font's character with no Unicode equivalent: as a list's marker it is a
            // bullet of some shape, and shows as one in any font.
            output_.append(c >= 0xF020 && c <= 0xF0FF ? char32_t{0x2022} : c);
        }
        break;
    case Destination::FontTable:
        fonts_.nameCharacter(c);
        // The semicolon ends a font's name. The table may have changed with it, so the output
        // settings are taken anew.
        if (c == ';') {
            output_.invalidate();
        }
        break;
    case Destination::ListLevelText:
        lists_.text(state_.listLevel, state_.listLevelAfter, c);
        break;
    case Destination::FieldInstruction:
        fields_.addToInstruction(state_.field, c);
        break;
    default:
        break;
    }
}

} // namespace tb::rtf
