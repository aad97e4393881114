/*
 * Finds what is wrong with a disc by loading the real window on it and comparing what the window
 * then holds with the catalogue's lines and the files on the disc. run() loads the window first,
 * because the checks read its folders, album slots, covers and labels. It then goes through the
 * catalogue line by line, each album leading on to its playlist, cover, notes and caption, and
 * ends with the window's size and the disc's own files. The findings gather in one list, in the
 * order they are met.
 */
#include "DiscCheck.h"

#include "ExactName.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/DiscFiles.h"
#include "forms/Units.h"
#include "system/NativeFileSystem.h"
#include "text/Text.h"

#include <algorithm>

namespace tb::check {
namespace {

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string pixels(double twips) {
    return std::to_string(static_cast<long long>(twips) / TwipsPerPixel);
}

// A caption as one line, for messages.
std::string flattened(std::string s) {
    // The search goes on from the blank just put in, so "a\r\n\r\nb" becomes "a  b" with two
    // blanks. A break at the end becomes a blank too, which the loop below removes.
    for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at)) {
        s.replace(at, 2, " ");
    }
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    return s;
}

// Where a lone "&" stands in a caption: the label underlines the next character instead.
std::optional<std::size_t> accessMarker(const std::string& caption) {
    // Stops one short of the end: a last "&" has no character after it to underline. This also
    // lets callers read the character after the returned position.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') {
            continue;
        }
        // Skips both halves of a pair, or the second "&" would be taken for a marker. In "A && B &
        // C" the pair at 2 is passed over and 7 is returned.
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // A second "&NL" is reported on its own.
        if (text::upper(caption.substr(i, LineBreakCode.size())) == LineBreakCode) {
            continue;
        }
        return i;
    }
    return std::nullopt;
}

} // namespace

// Members are built in the order the class declares them, so launcher_ has to stay declared before
// window_, which is given it here. fs is kept as a reference and must outlive the check.
DiscCheck::DiscCheck(FileSystem& fs, PictureLoader& pictures, CaptionFits captionFits)
    : fs_(fs), captionFits_(std::move(captionFits)),
      // What the window would say on standard error is all found again below, with its line.
      window_(std::make_unique<frmMP3>(fs, launcher_, pictures, [](const std::string&) {})) {
}

DiscCheck::Outcome DiscCheck::run(const std::function<void()>& raiseLoad) {
    // A given raiseLoad has to load this same window, as everything below reads what loading left
    // in it. An empty function means there is no view, and the window is loaded directly.
    if (raiseLoad) {
        raiseLoad();
    } else {
        window_->load();
    }
    const std::string& base = window_->BaseDir;

    const std::string catalogue = base + CatalogueFileName;
    // A missing catalogue is something the author can fix, so it becomes a finding and the outcome
    // is Looked. Only a catalogue that is there but cannot be read gives CouldNotLook.
    if (!fs_.isFile(catalogue)) {
        report(Level::Error, CatalogueFileName, 0,
               "no catalogue, neither in the disc's top folder nor in its DATA folder: the menu "
               "opens an empty window");
        return Outcome::Looked;
    }
    catalogueShown_ = shown(catalogue);
    // The written name is the catalogue's path below the start folder, so that a DATA folder in
    // another case shows up in this finding.
    checkCase(catalogueShown_, 0, catalogue, catalogue.substr(window_->StartDir.size()));
    const auto file = fs_.readLines(catalogue, frmMP3::TextFileLimit);
    if (!file) {
        failure_ = catalogueShown_ + " cannot be read";
        return Outcome::CouldNotLook;
    }
    // Has to come before checkWindowSize, which uses columnsAsked_ to choose the line its finding
    // points at.
    checkCatalogueLines(file->lines);
    checkWindowSize();
    checkDiscFiles();
    return Outcome::Looked;
}

void DiscCheck::checkCatalogueLines(const std::vector<std::string>& lines) {
    if (lines.size() < 2) {
        // The number of lines doubles as the line to report: an empty catalogue gives 0, the whole
        // file, and a catalogue with only a title gives 1.
        report(Level::Error, catalogueShown_, static_cast<int>(lines.size()),
               "the catalogue needs at least two lines: the window's title, then the number of "
               "columns (may be empty); the albums follow from line 3");
        return;
    }
    const std::string& request = lines[1];
    const ColumnRequest columns = parseColumnRequest(request);
    columnsAsked_ = columns.columns != 0;
    // A reason given by the parser wins over the test for a number, so one request never gets two
    // warnings. An empty request is allowed and says nothing.
    if (columns.why) {
        report(Level::Warning, catalogueShown_, 2, *columns.why);
    } else if (!request.empty() && !text::leadingNumber(request)) {
        report(Level::Warning, catalogueShown_, 2,
               "column request " + quoted(request) +
                   " is not a number; columns are chosen automatically (an empty line says so)");
    }

    int slot = 0;
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const SlotLine parsed = parseSlotLine(lines[i]);
        if (parsed.kind == SlotLineKind::Comment) {
            continue;
        }
        const int line = static_cast<int>(i + 1);
        // Tested after comments are passed over, so comments below the last slot are no error. The
        // first line too many is reported once and ends the loop, which also keeps slot within the
        // range of the window's arrays.
        if (slot == AlbumSlotCount) {
            report(Level::Error, catalogueShown_, line,
                   "more than " + std::to_string(AlbumSlotCount) +
                       " album lines (empty lines count too): this line and the album lines "
                       "after it are not shown");
            return;
        }
        if (parsed.kind == SlotLineKind::Entry) {
            checkEntry(slot, line, lines[i]);
        }
        ++slot;
    }
    // Holds when the lines from the third on are all comments, or when there are none.
    if (slot == 0) {
        report(Level::Error, catalogueShown_, 0, "names no albums: the window shows no tiles");
    }
}

// Takes the file names from the window's slot, not from text, so the files looked for are the ones
// the window works with. text is the raw catalogue line and is needed only for the caption. A
// missing playlist does not end the method: cover, notes and caption are still checked.
void DiscCheck::checkEntry(int slot, int line, const std::string& text) {
    const AlbumSlot& album = window_->AlbumSlots[static_cast<std::size_t>(slot)];
    const std::string& base = window_->BaseDir;

    const std::string playlist = base + album.PlaylistFile;
    if (!fs_.isFile(playlist)) {
        report(Level::Error, catalogueShown_, line,
               "playlist " + album.PlaylistFile + " not found: the tile says " +
                   quoted(PlaylistNotFound) + " and its cover plays nothing");
    } else {
        checkCase(catalogueShown_, line, playlist, album.PlaylistFile);
        checkPlaylist(playlist);
    }

    const std::string picture = base + album.PictureFile;
    const Image& cover = window_->Image1[slot];
    if (!fs_.isFile(picture)) {
        report(Level::Error, catalogueShown_, line,
               "cover " + album.PictureFile + " not found: the tile shows an empty frame");
    } else {
        checkCase(catalogueShown_, line, picture, album.PictureFile);
        // Looks at the file's bytes, whatever the window made of them, so a cover can get this
        // warning and one of the findings below as well.
        checkBmpData(catalogueShown_, line, picture, "cover " + album.PictureFile);
        // The order matters: the later branches use the picture, so the null case comes first, and
        // a withheld picture is told with its reason before any size is compared. Sizes are
        // compared in twips and turned into pixels only for the message; a cover exactly 1560 wide
        // still fits.
        if (cover.picture() == nullptr) {
            report(Level::Error, catalogueShown_, line,
                   "cover " + album.PictureFile +
                       " is not a picture the menu can read: the tile shows an empty frame");
        } else if (!cover.picture()->withheld().empty()) {
            report(Level::Error, catalogueShown_, line,
                   "cover " + album.PictureFile + " is " + cover.picture()->withheld() +
                       ": the tile shows an empty frame");
        } else if (cover.width() > CoverRoomWidth || cover.height() > CoverRoomHeight) {
            report(Level::Warning, catalogueShown_, line,
                   "cover " + album.PictureFile + " is " + pixels(cover.width()) + " x " +
                       pixels(cover.height()) + " pixels, more than the " + pixels(CoverRoomWidth) +
                       " x " + pixels(CoverRoomHeight) +
                       " a tile has room for: it runs into the caption or the next cover");
        }
    }

    const std::string notesBase = tb::notesBase(playlist);
    const std::string written = tb::notesBase(album.PlaylistFile);
    if (const auto notes = window_->notesFile(notesBase)) {
        // What follows notesBase in the found path is put after the playlist's name as the
        // catalogue spells it, so the message speaks of the author's own spelling and not of a
        // full path.
        checkCase(catalogueShown_, line, notes->path,
                  written + notes->path.substr(notesBase.size()));
    } else {
        report(Level::Note, catalogueShown_, line,
               "no album notes, neither " + written + RichNotesExtension + " nor " + written +
                   PlainNotesExtension + ": a right click on the cover shows nothing");
    }

    checkCaption(slot, line, text);
}

// Expects a playlist that exists, as checkEntry reports a missing one. Each line is judged on its
// own, and its finding carries the playlist's name and line, not the catalogue's.
void DiscCheck::checkPlaylist(const std::string& playlist) {
    const std::string file = shown(playlist);
    const auto songs = fs_.readLines(playlist, frmMP3::TextFileLimit);
    if (!songs) {
        report(Level::Error, file, 0, "cannot be read: the song list stays closed");
        return;
    }
    if (songs->lines.empty()) {
        report(Level::Warning, file, 0, "is empty: the song list shows no songs");
    }
    for (std::size_t k = 0; k < songs->lines.size(); ++k) {
        const std::string& song = songs->lines[k];
        const int line = static_cast<int>(k + 1);
        // Ends here for an empty line; further down, the base folder itself would be looked up as
        // if it were the song.
        if (song.empty()) {
            report(Level::Warning, file, line,
                   "empty line: the song list shows a blank entry that plays nothing");
            continue;
        }
        if (song[0] == '#') {
            report(Level::Warning, file, line,
                   "every line is a song to the menu, so this comment shows in the song list and "
                   "plays nothing; leave it out");
            continue;
        }
        // Does not end the line's check: the same song can also be missing or differ in case.
        if (song.find('/') != std::string::npos) {
            report(Level::Warning, file, line,
                   "\"/\" between folders: the song list shows everything after the first \"\\\" "
                   "as the song's name, so it shows the folder too; write \"\\\" instead");
        }
        // Songs are looked up from the base folder, not from the folder the playlist lies in.
        const std::string path = window_->BaseDir + song;
        if (!fs_.isFile(path)) {
            report(Level::Error, file, line, "song " + song + " not found");
        } else {
            checkCase(file, line, path, song);
        }
    }
}

void DiscCheck::checkCaption(int slot, int line, const std::string& text) {
    const Label& caption = window_->Label1[slot];
    const std::string upper = text::upper(text::removeLeadingBlanks(text));
    const long long code = text::find(upper, LineBreakCode);
    if (code > 0) {
        // Parses the line again and looks for a real line break in the result, so the parser
        // decides whether &NL took effect. The position and LineBreakLimit serve only the message
        // and must not be used as a second test.
        const AlbumSlot written = parseSlotLine(text).slot;
        const std::string shownText = written.Title + " " + written.CaptionSuffix;
        if (shownText.find("\r\n") == std::string::npos) {
            report(Level::Warning, catalogueShown_, line,
                   "&NL stands at position " + std::to_string(code) + ", after " +
                       std::to_string(LineBreakLimit) +
                       " (counted from the first letter of the line), so the caption shows a "
                       "blank there instead of a new line; shorten the text before it");
        }
        const auto codeLength = static_cast<long long>(LineBreakCode.size());
        // Starts behind the first code, or the same one would be found again.
        if (const long long again = text::find(upper, LineBreakCode, code + codeLength);
            again > 0) {
            report(Level::Warning, catalogueShown_, line,
                   "only the first &NL breaks the caption; the one at position " +
                       std::to_string(again) + " shows as it stands");
        }
    }
    // Reads the label's finished caption, not the catalogue line, so that it judges what the
    // window will draw.
    if (const auto at = accessMarker(caption.caption())) {
        report(Level::Warning, catalogueShown_, line,
               "the caption shows the \"&\" before " +
                   quoted(caption.caption().substr(*at + 1, 1)) +
                   " as an underline under that letter; write && for an &");
    }
    // Without a caption test this check is left out, and nothing is said about the fit.
    if (captionFits_ && !captionFits_(caption)) {
        report(Level::Warning, catalogueShown_, line,
               "caption " + quoted(flattened(caption.caption())) +
                   " does not fit its label and is cut off; shorten it or break it with &NL");
    }
}

// The two files are treated differently when missing: no help page is a warning, because the "?"
// button then does nothing, while a disc without a background gets no finding.
void DiscCheck::checkDiscFiles() {
    const std::string& base = window_->BaseDir;
    const std::string help = base + HelpFile;
    if (!fs_.isFile(help)) {
        report(Level::Warning, shown(help), 0, "no help page: the \"?\" button shows nothing");
    } else {
        checkCase(shown(help), 0, help, HelpFile);
    }
    const std::string background = base + BackgroundFile;
    if (fs_.isFile(background)) {
        checkCase(shown(background), 0, background, BackgroundFile);
        checkBmpData(shown(background), 0, background, "the background");
        if (window_->picture() == nullptr) {
            report(Level::Error, shown(background), 0,
                   "is not a picture the menu can read: the window keeps its plain background");
        } else if (!window_->picture()->withheld().empty()) {
            report(Level::Error, shown(background), 0,
                   "is " + window_->picture()->withheld() +
                       ": the window keeps its plain background");
        }
    }
}

void DiscCheck::checkWindowSize() {
    const auto across = static_cast<long long>(window_->width()) / TwipsPerPixel;
    const auto down = static_cast<long long>(window_->height()) / TwipsPerPixel;
    // Either direction is enough for a warning. A window of exactly 1024 x 768 passes; one of 1025
    // x 700 is reported.
    if (across <= ScreenWidth && down <= ScreenHeight) {
        return;
    }
    const std::string size = std::to_string(across) + " x " + std::to_string(down);
    // A column request is where the author chose the width; else it comes from the albums.
    report(Level::Warning, catalogueShown_, columnsAsked_ ? 2 : 0,
           "the window is " + size + " pixels at " + std::to_string(TwipsPerPixel) +
               " twips a pixel, larger than a screen of " + std::to_string(ScreenWidth) + " x " +
               std::to_string(ScreenHeight) + ", where part of it lies off the screen; use " +
               "fewer albums or columns");
}

void DiscCheck::checkBmpData(const std::string& file, int line, const std::string& path,
                             const std::string& what) {
    // Four bytes cover the longest start compared below. A file that cannot be read or starts some
    // other way gets no finding here; whether the menu can show it is for the callers to tell.
    const auto head = fs_.read(path, 4);
    if (!head) {
        return;
    }
    const std::string& b = head->bytes;
    const char* format = nullptr;
    if (b.starts_with("\x89PNG")) {
        format = "PNG";
    } else if (b.starts_with("\xFF\xD8\xFF")) {
        format = "JPEG";
    } else if (b.starts_with("GIF8")) {
        format = "GIF";
    }
    if (format != nullptr) {
        report(Level::Warning, file, line,
               what + " holds " + format +
                   " data, not BMP: this menu shows it, but an older reader of .BMP files may "
                   "show nothing; save it as BMP");
    }
}

void DiscCheck::checkCase(const std::string& file, int line, const std::string& path,
                          const std::string& written) {
    // A DATA folder named in another case is told once, with the catalogue; below it, only
    // the names themselves count.
    std::string exact = path;
    const std::string& base = window_->BaseDir;
    // Puts the base folder as the disc names it in front of the rest as written, so only the rest
    // can differ. If the folder is Data and the base says DATA, "\disc\DATA\a.m3u" is tested as
    // "\disc\Data\a.m3u". The catalogue keeps its path unchanged, which makes it the one place
    // where the folder's own case is told.
    if (path != base + CatalogueFileName && path.starts_with(base)) {
        std::string folder = fs_.nativePath(base);
        std::replace(folder.begin(), folder.end(), '/', '\\');
        if (!folder.ends_with('\\')) {
            folder += '\\';
        }
        exact = folder + path.substr(base.size());
    }
    if (isFileLetterForLetter(exact)) {
        return;
    }
    report(Level::Warning, file, line,
           written + " is named " + shown(path) +
               " on the disc: the names differ in the case of letters, which some systems "
               "forgive and others do not; make them the same");
}

// Gives the name the disc itself uses, shortened by the start folder. When the native path does
// not begin with that folder letter for letter, it is returned whole.
std::string DiscCheck::shown(const std::string& path) const {
    std::string native = fs_.nativePath(path);
    const std::string top = NativeFileSystem::mappedPath(window_->StartDir);
    if (native.starts_with(top)) {
        native.erase(0, top.size());
    }
    return native;
}

void DiscCheck::report(Level level, const std::string& file, int line, std::string message) {
    // The values stand in the order of Finding's fields; a change there has to be followed here.
    findings_.push_back({file, line, level, std::move(message)});
}

} // namespace tb::check
