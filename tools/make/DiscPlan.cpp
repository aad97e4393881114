/*
 * Works out the content of a disc in memory: paths, bytes or source songs, and the catalogue's
 * lines, without writing anything. Covers are decoded first, in parallel; then one loop goes
 * through the albums and adds songs, playlist, picture, notes and catalogue line for each, and the
 * files of the disc as a whole follow. Paths in the plan use slashes, while playlist lines use
 * backslashes. The order of the planned files matters, because DiscWriter writes them in that
 * order.
 */
#include "DiscPlan.h"

#include "CatalogueMerge.h"
#include "CoverPicture.h"
#include "DiscNames.h"
#include "InParallel.h"
#include "Manifest.h"
#include "RtfText.h"
#include "SlotLine.h"
#include "TextFileBytes.h"
#include "catalogue/CatalogueReader.h"
#include "catalogue/DiscFiles.h"
#include "text/TextDecoder.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace tb::make {
namespace {

namespace fs = std::filesystem;

// The Windows program's name on the disc, and autorun.inf's limit on the disc's label.
constexpr const char* WindowsProgramName = "tunebank.exe";
// Counted in Windows-1252 bytes, which are one per character, so the cut cannot split a character.
constexpr std::size_t LabelLength = 32;

// The disc's path constants are written with backslashes; the plan's own paths need slashes to
// work as native paths.
std::string slashed(std::string discPath) {
    std::replace(discPath.begin(), discPath.end(), '\\', '/');
    return discPath;
}

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// Keeps the dot, so "Song.FLAC" gives ".flac"; a file without an extension gives an empty string.
std::string lowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Control characters (line ends among them) as blanks.
std::string oneLine(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return text;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// What one thread finds out about one album. Complaints are gathered here rather than in the plan,
// so that the threads share nothing they write to; planDisc moves them over in album order.
struct Cover {
    QImage image; // null when the album brings none that is a picture
    std::string from;
    std::vector<Unreadable> unreadable;
};

// The cover embedded in the album's songs, else the one beside them, fitted to size.
Cover coverOf(const Album& album, QSize size) {
    Cover cover;
    // An embedded cover that does not decode is reported and the file beside the songs gets its
    // turn. If that fails too, both complaints stand and the image remains null, which tells
    // planDisc to draw one.
    if (!album.embeddedCover.empty()) {
        cover.image = coverPicture(album.embeddedCover);
        cover.from = "embedded in the songs";
        if (cover.image.isNull()) {
            cover.unreadable.push_back(
                {album.folder, "the cover embedded in its songs is not a picture; another cover "
                               "is used"});
        }
    }
    if (cover.image.isNull() && album.coverFile) {
        cover.image = coverPicture(fileBytes(*album.coverFile));
        cover.from = album.coverFile->filename().string();
        if (cover.image.isNull()) {
            cover.unreadable.push_back({*album.coverFile, "not a picture; another cover is used"});
        }
    }
    if (!cover.image.isNull()) {
        cover.image = fittedCover(cover.image, size);
    }
    return cover;
}

// The script changes to its own folder first, since whoever starts it may be in another one, and
// exec lets the menu take the shell's place. The lines end in a bare line feed, as a shell needs.
std::string autorunSh() {
    return "#!/bin/sh\n"
           "# Opens the Tunebank menu for this disc.\n"
           "cd \"$(dirname \"$0\")\" || exit 1\n"
           "exec tunebank\n";
}

// Expects a title already made one line. Without a usable label the entry is left out and the rest
// still stands.
std::string autorunInf(const std::string& title) {
    std::string inf = "[autorun]\r\nopen=" + std::string(WindowsProgramName) +
                      "\r\nicon=" + WindowsProgramName + ",0\r\n";
    // The label only when Windows reads it as written: its own code page and length.
    if (const auto label = toWindows1252(title); label && !label->empty()) {
        inf += "label=" + label->substr(0, LabelLength) + "\r\n";
    }
    return inf;
}

} // namespace

std::string dataPrefix(bool dataAtTop) {
    return dataAtTop ? std::string() : slashed(DataFolder);
}

// Entry n of baseNames belongs to album n, and there must be at least as many names as albums, as
// they are indexed without a check. Whatever goes wrong with a cover or a name ends up in
// unreadable or notices and does not stop the plan.
DiscPlan planDisc(const std::vector<Album>& albums, const std::vector<std::string>& baseNames,
                  const DiscSpec& spec, const CaptionMeasure& measure,
                  const std::function<void()>& albumDone) {
    DiscPlan plan;
    // In place, playlist lines are relative to the top, so playlists and catalogue go there too,
    // whatever dataAtTop says.
    const std::string data = spec.inPlace ? std::string() : dataPrefix(spec.dataAtTop);
    plan.cataloguePath = data + CatalogueFileName;
    plan.manifestPath = data + Manifest::FileName;
    // The title is one line of the catalogue and of autorun.inf: a line end in it would make
    // the rest a line of its own there.
    const std::string title = oneLine(spec.title);
    // With no column count an empty second line keeps its place, so that the comment stays third
    // and the albums' lines start at the fourth.
    plan.catalogueLines = {title, spec.columns == 0 ? "" : std::to_string(spec.columns),
                           madeComment(spec.date)};

    // The covers the albums bring, decoded and scaled on a few threads at once.
    std::vector<Cover> covers(albums.size());
    // The vector has its full size beforehand and each call writes only its own element, so no
    // lock is needed.
    inParallel(albums.size(),
               [&](std::size_t a) { covers[a] = coverOf(albums[a], spec.coverSize); });

    for (std::size_t a = 0; a < albums.size(); ++a) {
        const Album& album = albums[a];
        const std::string& base = baseNames[a];
        // The names the menu looks for, from its own reader.
        const AlbumSlot names = parseSlotLine(base).slot;
        AlbumPlan albumPlan{base, {}, {}};

        std::vector<std::string> playlist;
        int place = 0;
        int disc = 0;
        for (const Track& t : album.tracks) {
            // The count restarts whenever the disc number changes: discs 1, 1, 2 give places 1, 2,
            // 1. Tracks of one disc therefore have to follow each other.
            place = t.disc == disc ? place + 1 : 1;
            disc = t.disc;
            if (spec.inPlace) {
                const fs::path relative = t.file.lexically_relative(spec.top);
                // Such a song is left out of the playlist, while a name that merely travels badly,
                // checked next, keeps its line and only earns a notice.
                if (oneLine(relative.string()) != relative.string()) {
                    plan.notices.push_back(relative.string() +
                                           ": a control character in its name, which no "
                                           "playlist line can hold; left out");
                    continue;
                }
                for (const fs::path& part : relative) {
                    if (!survivesFileSystems(part.string())) {
                        plan.notices.push_back(relative.string() +
                                               ": a name that FAT or Joliet does not keep as it "
                                               "is; the disc may not find this song elsewhere");
                        // One notice per song is enough, even when several folders on its path
                        // have such names.
                        break;
                    }
                }
                playlist.push_back(backslashed(relative.string()));
                continue;
            }
            const std::string name = songFileName(t, place, album.discs, lowerExtension(t.file));
            // The playlist line lacks the data prefix that the planned path has: "BLUE\01
            // Song.mp3" against "BLUE/01 Song.mp3" behind the prefix.
            playlist.push_back(base + "\\" + name);
            plan.files.push_back({data + base + "/" + name, {}, t.file, false});
        }
        // Added after the album's songs, so that it is written once they have had their turn.
        plan.files.push_back({data + names.PlaylistFile, textFileBytes(playlist), {}, false});

        Cover& cover = covers[a];
        albumPlan.cover = cover.from;
        plan.unreadable.insert(plan.unreadable.end(), cover.unreadable.begin(),
                               cover.unreadable.end());
        if (cover.image.isNull()) {
            // Drawn here: text is drawn on this thread only.
            cover.image = drawnCover(album.title, spec.coverSize);
            // Replaces a source that coverOf may have set for a cover that then failed to decode.
            albumPlan.cover = "drawn";
        }
        plan.files.push_back({data + names.PictureFile, bmpFile(cover.image), {}, false});

        const std::string notes = notesBase(names.PlaylistFile) + RichNotesExtension;
        plan.files.push_back({data + notes, notesRtf(album), {}, false});

        // Two discs give "(2 CD)"; a single one gives nothing.
        const std::string suffix =
            album.discs > 1 ? "(" + std::to_string(album.discs) + " CD)" : "";
        albumPlan.slotLine = slotLine(base, album.title, suffix, spec.styles, measure);
        plan.catalogueLines.push_back(albumPlan.slotLine);
        plan.albums.push_back(std::move(albumPlan));
        if (albumDone) {
            albumDone();
        }
    }

    plan.files.push_back(
        {data + HelpFile, spec.helpPage ? *spec.helpPage : helpPageRtf(title), {}, false});
    if (spec.background) {
        plan.files.push_back({data + BackgroundFile, bmpFile(*spec.background), {}, false});
    }
    plan.files.push_back({"autorun.sh", autorunSh(), {}, true});
    if (spec.windowsProgram) {
        // autorun.inf starts this program by name, so the two go onto the disc together or not at
        // all.
        plan.files.push_back({WindowsProgramName, *spec.windowsProgram, {}, false});
        plan.files.push_back({"autorun.inf", autorunInf(title), {}, false});
    }
    return plan;
}

} // namespace tb::make
