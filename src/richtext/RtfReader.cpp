#include "RtfReader.h"

#include "Ascii.h"
#include "CodePage.h"
#include "ControlWords.h"
#include "DocumentBuilder.h"
#include "FieldInstruction.h"
#include "PlainText.h"
#include "text/Utf8.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tb::rtf {
namespace {

// Where the text of a group goes.
enum class Dest : std::uint8_t {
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
enum class Kind : std::uint8_t { Plain, ColourTable, Picture, Field, ListLevel };

// Code pages some files name whose bytes read the same in one the reader has: the Mac
// double-byte sets and the EUC forms of Chinese and Korean.
int codePageAlias(int number) {
    static constexpr std::pair<int, int> aliases[] = {
        {10001, 932}, {10002, 950}, {10003, 949}, {10008, 936}, {20936, 936}, {51949, 949},
    };
    for (const auto& [alias, page] : aliases) {
        if (alias == number) {
            return page;
        }
    }
    return number;
}

// Limits on what any one part of a file can make the reader keep.
constexpr int maxNesting = 64;
constexpr std::int32_t maxTwips = 31680 * 4;
constexpr std::size_t maxCellsPerRow = 1024;
constexpr std::size_t maxFieldInstruction = 1 << 16;
constexpr std::size_t maxFontName = 256;
// Fields and old-style list definitions cost memory of their own; past these counts a file
// only repeats them, and further ones are read as plain groups.
constexpr std::size_t maxFields = std::size_t{1} << 20;
constexpr std::size_t maxListLevels = std::size_t{1} << 16;
constexpr std::size_t maxFonts = std::size_t{1} << 16;

std::int32_t clampTwips(std::int32_t value) {
    return std::clamp(value, -maxTwips, maxTwips);
}

class Reader {
public:
    Reader(std::string_view input, const ReadLimits& limits)
        : in_(input), builder_(doc_, limits.maxItems), maxDepth_(limits.maxDepth) {
        // Only a byte-order mark or blanks come before the first brace (see isRtf).
        pos_ = std::min(in_.find('{'), in_.size());
    }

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
            finishDocument();
        }
        return std::move(doc_);
    }

private:
    struct State {
        Dest dest = Dest::Body;
        Kind kind = Kind::Plain;
        std::int32_t font = -1; // font number in the file; -1 for the default font
        std::int32_t colour = -1;
        std::int32_t background = -1;
        std::int32_t link = -1;
        std::int32_t field = -1;     // the innermost field this group is in
        std::int32_t result = -1;    // the field whose result this group is
        std::int32_t listLevel = -1; // the paragraph's \pn definition
        bool listLevelAfter = false; // in \pntxta rather than \pntxtb
        std::uint16_t halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        bool hidden = false;
        bool deleted = false; // a tracked deletion: the file's final text leaves it out
        bool allCaps = false;
        bool smallCaps = false;
        VerticalPosition position = VerticalPosition::Baseline;
        ParagraphFormat paragraph;
        bool inTable = false;
        bool nestedRowProps = false; // in \nesttableprops: row definitions of a nested table
        std::uint8_t nesting = 1;
        std::uint8_t unicodeSkip = 1;
    };

    struct FontInfo {
        std::int32_t index;
        int codePage; // 0: the document's
    };

    struct PendingFont {
        bool active = false;
        std::int32_t number = 0;
        FontFamily family = FontFamily::Nil;
        int charset = -1;
        int codePage = 0;
        std::string name;
    };

    struct PendingColour {
        bool any = false;
        Rgb rgb;
    };

    struct Field {
        std::string instruction;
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
        int nibble = -1;
        std::string data;
    };

    struct ListLevel {
        bool bullet = false;
        std::int32_t font = -1;
        std::uint16_t halfPoints = 0;
        std::int32_t colour = -1;
        bool bold = false;
        bool italic = false;
        std::string before;
        std::string after;
    };

    struct RowDefinition {
        std::int32_t left = 0;
        std::vector<CellDefinition> cells;
        CellMerge horizontal = CellMerge::None;
        CellMerge vertical = CellMerge::None;
    };

    // --- groups ---

    void openGroup() {
        dropLead();
        fallback_ = 0;
        endFallbackPair();
        star_ = false;
        if (overflow_ > 0 || stack_.size() >= static_cast<std::size_t>(std::max(maxDepth_, 1))) {
            ++overflow_;
            return;
        }
        stack_.push_back(state_);
        state_.kind = Kind::Plain;
    }

    void closeGroup() {
        dropLead();
        fallback_ = 0;
        endFallbackPair();
        star_ = false;
        if (overflow_ > 0) {
            --overflow_;
            return;
        }
        if (stack_.empty()) {
            done_ = true;
            return;
        }
        if (state_.dest == Dest::FontTable) {
            commitFont();
        }
        if (state_.kind == Kind::ColourTable && colour_.any) {
            commitColour();
        }
        if (stack_.size() == 1) {
            // The file's outermost group: whatever follows it is not part of the document.
            finishDocument();
            done_ = true;
            return;
        }
        const Kind kind = state_.kind;
        const std::int32_t field = state_.field;
        const std::int32_t listLevel = state_.listLevel;
        state_ = stack_.back();
        stack_.pop_back();
        dirty_ = true;
        if (kind == Kind::Picture) {
            finishPicture();
        } else if (kind == Kind::Field) {
            finishField(field);
        } else if (kind == Kind::ListLevel) {
            // A list definition is a property of the paragraph around its group.
            state_.listLevel = listLevel;
        }
    }

    void finishDocument() {
        flushText();
        builder_.finish(state_.paragraph, level());
    }

    bool invisible() const { return state_.hidden || state_.deleted; }

    bool skipping() const { return overflow_ > 0 || state_.dest == Dest::Skip; }

    int level() const { return state_.inTable ? std::max<int>(1, state_.nesting) : 0; }

    // --- tokens ---

    void plainText() {
        if (skipping()) {
            ++pos_;
            while (pos_ < in_.size() && !special(in_[pos_])) {
                ++pos_;
            }
            return;
        }
        if (state_.dest == Dest::Picture) {
            using Format = PictureState::Format;
            // Only PNG and JPEG are shown; the data of other kinds is passed over unread.
            if (picture_.format != Format::Png && picture_.format != Format::Jpeg) {
                while (pos_ < in_.size() && !special(in_[pos_])) {
                    ++pos_;
                }
                return;
            }
            while (pos_ < in_.size() && !special(in_[pos_])) {
                pictureByte(static_cast<unsigned char>(in_[pos_++]));
            }
            return;
        }
        if ((state_.dest == Dest::Body || state_.dest == Dest::Marker) && fallback_ == 0 &&
            !skipTrail_ && lead_ < 0 && high_ == 0) {
            refresh();
            if (!cp_.doubleByte() && cp_.number() != CodePage::Symbol &&
                cp_.number() != CodePage::Dingbats) {
                const std::size_t start = pos_;
                while (pos_ < in_.size()) {
                    const auto c = static_cast<unsigned char>(in_[pos_]);
                    if (c < 0x20 || c >= 0x7F || c == '\\' || c == '{' || c == '}') {
                        break;
                    }
                    ++pos_;
                }
                if (pos_ > start) {
                    if (!invisible()) {
                        text_.append(in_.substr(start, pos_ - start));
                        markShown();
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
        ++pos_;
        if (skipping()) {
            return;
        }
        controlSymbol(c);
    }

    void controlSymbol(unsigned char c) {
        if (c != '*') {
            star_ = false;
        }
        if (c != '\'' && c != '\\' && c != '{' && c != '}') {
            endFallbackPair();
        }
        switch (c) {
        case '\'': {
            int value = 0;
            int digits = 0;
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
            word(Word::Par, 0, false);
            break;
        default:
            // \: (index subentry), \| (formula) and unknown symbols stand for nothing here;
            // they still take the place of a Unicode fallback character.
            consumeFallback();
            break;
        }
    }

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
            value = std::min(limit, value * 10 + (in_[pos_] - '0'));
            ++pos_;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') {
            ++pos_;
        }
        const auto param = static_cast<std::int32_t>(negative ? -value : value);
        const Word w = lookupWord(name);
        const bool star = star_;
        star_ = false;
        endFallbackPair();
        if (skipping()) {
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
        dropLead();
        word(w, param, hasParam);
    }

    // After \*, a reader skips the group unless it knows the destination.
    bool starredDestinationKept(Word w) const {
        if (state_.dest != Dest::Body) {
            return false;
        }
        switch (w) {
        case Word::FieldInstruction:
        case Word::ShapePicture:
        case Word::NestTableProps:
        case Word::Picture:
        case Word::ListText:
        case Word::ListLevel:
            return true;
        default:
            return false;
        }
    }

    void skipBinary(std::int32_t count) {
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
        case Dest::ListLevel:
            listLevelWord(w, param, hasParam);
            return;
        case Dest::FieldInstruction:
        case Dest::ListLevelText:
            if (w == Word::Unicode || w == Word::UnicodeSkip || w == Word::Bin ||
                (w >= Word::Tab && w <= Word::RtlMark)) {
                textWord(w, param, hasParam);
            } else if (isDestination(w)) {
                state_.dest = Dest::Skip;
            }
            return;
        case Dest::Body:
        case Dest::Marker:
            textWord(w, param, hasParam);
            return;
        }
    }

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
        case Word::ListLevel:
        case Word::ListLevelBefore:
        case Word::ListLevelAfter:
            return true;
        default:
            return false;
        }
    }

    void fontTableWord(Word w, std::int32_t param) {
        switch (w) {
        case Word::Font:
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
        if (CodePage::known(codePageAlias(font_.codePage))) {
            return codePageAlias(font_.codePage);
        }
        int page = CodePage::forCharset(font_.charset);
        // Some writers leave out the charset of the symbol fonts everybody has.
        if (font_.charset < 0 && CodePage::forSymbolFont(trimBlanks(font_.name)) != 0) {
            page = CodePage::Symbol;
        }
        if (page == CodePage::Symbol) {
            return CodePage::forSymbolFont(trimBlanks(font_.name)) == CodePage::Symbol
                       ? CodePage::Symbol
                       : CodePage::Dingbats;
        }
        return page;
    }

    void commitFont() {
        if (!font_.active) {
            return;
        }
        const int page = pendingFontCodePage();
        const std::string name(trimBlanks(font_.name));
        // One entry a name: a table that repeats itself costs no more memory.
        auto known = fontsByName_.find(name);
        if (known == fontsByName_.end() ||
            doc_.fonts[static_cast<std::size_t>(known->second.index)].family != font_.family) {
            if (doc_.fonts.size() >= maxFonts) {
                font_ = PendingFont{};
                return;
            }
            doc_.fonts.push_back(Font{name, font_.family});
            known = fontsByName_
                        .insert_or_assign(
                            name, FontInfo{static_cast<std::int32_t>(doc_.fonts.size() - 1), page})
                        .first;
        }
        fonts_[font_.number] = FontInfo{known->second.index, page};
        font_ = PendingFont{};
        dirty_ = true;
    }

    void colourTableWord(Word w, std::int32_t param) {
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

    void commitColour() {
        if (colour_.any) {
            colours_.emplace_back(colour_.rgb);
        } else {
            colours_.emplace_back(std::nullopt);
        }
        colour_ = PendingColour{};
        dirty_ = true;
    }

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
        PictureState p = std::move(picture_);
        picture_ = PictureState{};
        if ((p.format != Format::Png && p.format != Format::Jpeg) || p.data.empty() ||
            state_.dest != Dest::Body || invisible()) {
            return;
        }
        // Without a goal size the picture's own pixels count at 96 per inch.
        const auto goal = [](std::int32_t goalTwips, std::int32_t pixels, std::int32_t scale) {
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
        refresh();
        flushText();
        builder_.picture(static_cast<std::int32_t>(doc_.pictures.size() - 1), format_);
    }

    void listLevelWord(Word w, std::int32_t param, bool hasParam) {
        ListLevel& level = listLevels_[static_cast<std::size_t>(state_.listLevel)];
        const bool on = !hasParam || param != 0;
        switch (w) {
        case Word::ListBullet:
            level.bullet = true;
            break;
        case Word::ListFont:
            level.font = std::max(param, 0);
            break;
        case Word::ListFontSize:
            level.halfPoints = static_cast<std::uint16_t>(std::clamp(param, 0, 3276));
            break;
        case Word::ListColour:
            level.colour = std::max(param, 0);
            break;
        case Word::ListBold:
            level.bold = on;
            break;
        case Word::ListItalic:
            level.italic = on;
            break;
        case Word::ListLevelBefore:
        case Word::ListLevelAfter:
            enterDestination(Dest::ListLevelText);
            state_.listLevelAfter = w == Word::ListLevelAfter;
            break;
        case Word::Bin:
            skipBinary(param);
            break;
        default:
            if (isDestination(w)) {
                enterDestination(Dest::Skip);
            }
            break;
        }
    }

    // A paragraph of an old-style bulleted list that came without its \pntext gets the
    // bullet its \pn defines.
    void addListMarker() {
        flushText();
        if (state_.listLevel < 0 || builder_.hasMarker()) {
            return;
        }
        const ListLevel& level = listLevels_[static_cast<std::size_t>(state_.listLevel)];
        if (!level.bullet || (level.before.empty() && level.after.empty())) {
            return;
        }
        refresh();
        CharFormat format = format_;
        if (level.font >= 0) {
            const auto found = fonts_.find(level.font);
            format.font = found != fonts_.end() ? found->second.index : -1;
        }
        if (level.halfPoints > 0) {
            format.halfPoints = level.halfPoints;
        }
        if (level.colour >= 0) {
            format.colour = colourAt(level.colour);
        }
        format.bold = level.bold;
        format.italic = level.italic;
        format.link = -1;
        builder_.marker(level.before + level.after + "\t", format);
    }

    void markShown() {
        if (state_.result >= 0) {
            fields_[static_cast<std::size_t>(state_.result)].shown = true;
        }
    }

    // The page of a font named in a field: that of the font table's entry of that name, else
    // the symbol layouts for the usual symbol fonts.
    int namedFontCodePage(const std::string& name, std::int32_t& index) {
        auto found = fontsByName_.find(name);
        if (found == fontsByName_.end()) {
            if (doc_.fonts.size() >= maxFonts) {
                index = -1;
                return CodePage::forSymbolFont(name);
            }
            doc_.fonts.push_back(Font{name, FontFamily::Nil});
            const FontInfo info{static_cast<std::int32_t>(doc_.fonts.size() - 1),
                                CodePage::forSymbolFont(name)};
            found = fontsByName_.emplace(name, info).first;
        }
        index = found->second.index;
        return found->second.codePage;
    }

    void finishField(std::int32_t index) {
        if (index < 0 || fields_[static_cast<std::size_t>(index)].shown ||
            state_.dest != Dest::Body || invisible()) {
            return;
        }
        const auto symbol = symbolField(fields_[static_cast<std::size_t>(index)].instruction);
        if (!symbol) {
            return;
        }
        refresh();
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
        flushText();
        builder_.text(text, format);
        markShown();
    }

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
            const int rowLevel = w == Word::Row ? 1 : std::max(2, level());
            const RowDefinition& row = rows_.size() > static_cast<std::size_t>(rowLevel)
                                           ? rows_[static_cast<std::size_t>(rowLevel)]
                                           : RowDefinition{};
            builder_.endRow(state_.paragraph, rowLevel, row.left, row.cells);
            break;
        }
        default:
            break;
        }
    }

    void enterDestination(Dest dest) {
        state_.dest = dest;
        dirty_ = true;
    }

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
            colours_.clear();
            colour_ = PendingColour{};
            break;
        case Word::SkipDestination:
            enterDestination(Dest::Skip);
            break;
        case Word::Picture:
            if (s.dest == Dest::Body && !invisible()) {
                enterDestination(Dest::Picture);
                s.kind = Kind::Picture;
                picture_ = PictureState{};
            } else {
                enterDestination(Dest::Skip);
            }
            break;
        case Word::ShapePicture:
            break;
        case Word::Field:
            if (fields_.size() >= maxFields) {
                break;
            }
            fields_.emplace_back();
            s.field = static_cast<std::int32_t>(fields_.size() - 1);
            s.kind = Kind::Field;
            break;
        case Word::FieldInstruction:
            enterDestination(s.field >= 0 && s.dest == Dest::Body ? Dest::FieldInstruction
                                                                  : Dest::Skip);
            break;
        case Word::FieldResult:
            s.result = s.field;
            if (s.dest == Dest::Body) {
                const std::int32_t link = linkOf(s.field);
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
        case Word::ListLevelBefore:
        case Word::ListLevelAfter:
            enterDestination(Dest::Skip);
            break;
        case Word::ListLevel:
            if (s.dest == Dest::Body && listLevels_.size() < maxListLevels) {
                listLevels_.emplace_back();
                s.listLevel = static_cast<std::int32_t>(listLevels_.size() - 1);
                s.kind = Kind::ListLevel;
                enterDestination(Dest::ListLevel);
            } else {
                enterDestination(Dest::Skip);
            }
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
            s.font = -1;
            s.halfPoints = 24;
            s.bold = s.italic = s.underline = s.strike = s.hidden = s.deleted = false;
            s.allCaps = s.smallCaps = false;
            s.position = VerticalPosition::Baseline;
            s.colour = s.background = -1;
            break;
        case Word::Font:
            s.font = std::max(param, 0);
            break;
        case Word::FontSize:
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
            s.colour = std::max(param, 0);
            break;
        case Word::Background:
            s.background = param > 0 ? param : -1;
            break;
        case Word::Hidden:
            s.hidden = on;
            break;
        case Word::Deleted:
            s.deleted = on;
            break;
        case Word::Caps:
            s.allCaps = on;
            break;
        case Word::SmallCaps:
            s.smallCaps = on;
            break;

        // paragraph formatting
        case Word::Pard:
            s.paragraph = ParagraphFormat{};
            s.listLevel = -1;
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
            s.nesting = static_cast<std::uint8_t>(std::clamp(param, 0, maxNesting));
            if (param <= 0) {
                s.inTable = false;
            }
            break;

        // breaks
        case Word::Par:
            if (s.dest == Dest::Body) {
                addListMarker();
                builder_.endParagraph(s.paragraph, level());
            }
            break;
        case Word::Line:
            character('\n');
            return;
        case Word::Cell:
        case Word::NestCell:
            if (s.dest == Dest::Body) {
                addListMarker();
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

        default:
            if (const char32_t c = characterOf(w)) {
                character(c);
            }
            return;
        }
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

    void dropLead() { lead_ = -1; }

    // \uc counts bytes, so a double-byte fallback needs \uc2. Some writers count characters
    // instead; a pair the count cuts in two is skipped whole, never shown as its trail byte.
    void skipFallbackByte(unsigned char b) {
        if (skipTrail_) {
            skipTrail_ = false;
            return;
        }
        --fallback_;
        refresh();
        if (fallbackPair_) {
            fallbackPair_ = false;
        } else if (cp_.leadByte(b)) {
            fallbackPair_ = true;
        }
        if (fallback_ == 0 && fallbackPair_) {
            fallbackPair_ = false;
            skipTrail_ = true;
        }
    }

    // Anything but a byte of text ends a fallback's pair.
    void endFallbackPair() {
        fallbackPair_ = false;
        skipTrail_ = false;
    }

    // A byte of text, written as itself or as \'hh, in the code page of the current font.
    void byte(unsigned char b) {
        if (fallback_ > 0 || skipTrail_) {
            skipFallbackByte(b);
            return;
        }
        switch (state_.dest) {
        case Dest::Body:
        case Dest::Marker:
        case Dest::FontTable:
        case Dest::FieldInstruction:
        case Dest::ListLevelText:
            break;
        case Dest::ColourTable:
            if (b == ';') {
                commitColour();
            }
            return;
        default:
            return;
        }
        refresh();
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
        fallback_ = state_.unicodeSkip;
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (high_ != 0) {
                emitDirect(0xFFFD);
            }
            high_ = c;
            return;
        }
        if (c >= 0xDC00 && c <= 0xDFFF) {
            if (high_ != 0) {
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
            c = cp_.decode(static_cast<unsigned char>(c - 0xF000));
        }
        emit(c);
    }

    void emit(char32_t c) {
        if (high_ != 0) {
            high_ = 0;
            emitDirect(0xFFFD);
        }
        emitDirect(c);
    }

    void emitDirect(char32_t c) {
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F) {
            return;
        }
        switch (state_.dest) {
        case Dest::Body:
        case Dest::Marker:
            if (!invisible()) {
                refresh();
                appendUtf8(text_, c);
                markShown();
            }
            break;
        case Dest::FontTable:
            if (c == ';') {
                commitFont();
            } else if (font_.active && font_.name.size() < maxFontName) {
                appendUtf8(font_.name, c);
            }
            break;
        case Dest::ListLevelText: {
            ListLevel& level = listLevels_[static_cast<std::size_t>(state_.listLevel)];
            std::string& text = state_.listLevelAfter ? level.after : level.before;
            if (text.size() < maxFontName) {
                appendUtf8(text, c);
            }
            break;
        }
        case Dest::FieldInstruction: {
            std::string& instruction = fields_[static_cast<std::size_t>(state_.field)].instruction;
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
        if (!dirty_) {
            return;
        }
        dirty_ = false;
        CharFormat f;
        int page = 0;
        std::int32_t number = state_.font >= 0 ? state_.font : defaultFont_;
        if (state_.dest == Dest::ListLevelText) {
            const std::int32_t font = listLevels_[static_cast<std::size_t>(state_.listLevel)].font;
            number = font >= 0 ? font : number;
        }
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
        f.allCaps = state_.allCaps;
        f.smallCaps = state_.smallCaps;
        f.position = state_.position;
        f.colour = colourAt(state_.colour);
        f.background = colourAt(state_.background);
        f.link = state_.link;
        cp_ = CodePage::get(page != 0 ? page : codePage_);
        if (f != format_ || state_.dest != textDest_) {
            flushText();
            format_ = f;
            textDest_ = state_.dest;
        }
    }

    std::optional<Rgb> colourAt(std::int32_t index) const {
        if (index < 0 || static_cast<std::size_t>(index) >= colours_.size()) {
            return std::nullopt;
        }
        return colours_[static_cast<std::size_t>(index)];
    }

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
    DocumentBuilder builder_;
    int maxDepth_;
    bool done_ = false;

    State state_;
    std::vector<State> stack_;
    std::size_t overflow_ = 0;
    bool star_ = false;

    int codePage_ = 1252;
    std::int32_t defaultFont_ = 0;
    std::unordered_map<std::int32_t, FontInfo> fonts_;
    std::unordered_map<std::string, FontInfo> fontsByName_;
    PendingFont font_;
    std::vector<std::optional<Rgb>> colours_;
    PendingColour colour_;
    std::vector<Field> fields_;
    PictureState picture_;
    std::vector<RowDefinition> rows_;
    std::vector<ListLevel> listLevels_;

    std::size_t fallback_ = 0;  // Unicode fallback characters still to skip
    bool fallbackPair_ = false; // the last byte skipped was a double-byte lead
    bool skipTrail_ = false;    // the fallback ended inside a pair: its trail goes too
    int lead_ = -1;             // a double-byte lead waiting for its trail
    char32_t high_ = 0;         // a high surrogate waiting for its low half

    bool dirty_ = true;
    CharFormat format_;
    CodePage cp_ = CodePage::get(1252);
    Dest textDest_ = Dest::Body;
    std::string text_;
};

} // namespace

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

StyledDocument RtfReader::read(std::string_view input, const ReadLimits& limits) {
    if (!isRtf(input)) {
        return readPlainText(input, limits.maxItems);
    }
    return Reader(input, limits).read();
}

} // namespace tb::rtf
