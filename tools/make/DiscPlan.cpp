#include "DiscPlan.h"

#include "CatalogueMerge.h"
#include "CoverPicture.h"
#include "DiscNames.h"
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
constexpr std::size_t LabelLength = 32;

std::string slashed(std::string discPath) {
    std::replace(discPath.begin(), discPath.end(), '\\', '/');
    return discPath;
}

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

std::string lowerExtension(const fs::path& file) {
    std::string ext = file.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string autorunSh() {
    return "#!/bin/sh\n"
           "# Opens the Tunebank menu for this disc.\n"
           "cd \"$(dirname \"$0\")\" || exit 1\n"
           "exec tunebank\n";
}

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

DiscPlan planDisc(const std::vector<Album>& albums, const std::vector<std::string>& baseNames,
                  const DiscSpec& spec, const CaptionMeasure& measure) {
    DiscPlan plan;
    const std::string data = spec.inPlace ? std::string() : dataPrefix(spec.dataAtTop);
    plan.cataloguePath = data + CatalogueFileName;
    plan.manifestPath = data + Manifest::FileName;
    plan.catalogueLines = {spec.title, spec.columns == 0 ? "" : std::to_string(spec.columns),
                           madeComment(spec.date)};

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
            place = t.disc == disc ? place + 1 : 1;
            disc = t.disc;
            if (spec.inPlace) {
                const fs::path relative = t.file.lexically_relative(spec.top);
                for (const fs::path& part : relative) {
                    if (!survivesFileSystems(part.string())) {
                        plan.notices.push_back(relative.string() +
                                               ": a name that FAT or Joliet does not keep as it "
                                               "is; the disc may not find this song elsewhere");
                        break;
                    }
                }
                playlist.push_back(backslashed(relative.string()));
                continue;
            }
            const std::string name = songFileName(t, place, album.discs, lowerExtension(t.file));
            playlist.push_back(base + "\\" + name);
            plan.files.push_back({data + base + "/" + name, {}, t.file, false});
        }
        plan.files.push_back({data + names.PlaylistFile, textFileBytes(playlist), {}, false});

        QImage cover;
        if (!album.embeddedCover.empty()) {
            cover = decodePicture(album.embeddedCover);
            albumPlan.cover = "embedded in the songs";
            if (cover.isNull()) {
                plan.unreadable.push_back({album.folder, "the cover embedded in its songs is not a "
                                                         "picture; another cover is used"});
            }
        }
        if (cover.isNull() && album.coverFile) {
            cover = decodePicture(fileBytes(*album.coverFile));
            albumPlan.cover = album.coverFile->filename().string();
            if (cover.isNull()) {
                plan.unreadable.push_back(
                    {*album.coverFile, "not a picture; another cover is used"});
            }
        }
        if (cover.isNull()) {
            cover = drawnCover(album.title, spec.coverSize);
            albumPlan.cover = "drawn";
        } else {
            cover = fittedCover(cover, spec.coverSize);
        }
        plan.files.push_back({data + names.PictureFile, bmpFile(cover), {}, false});

        const std::string notes = notesBase(names.PlaylistFile) + RichNotesExtension;
        plan.files.push_back({data + notes, notesRtf(album), {}, false});

        const std::string suffix =
            album.discs > 1 ? "(" + std::to_string(album.discs) + " CD)" : "";
        albumPlan.slotLine = slotLine(base, album.title, suffix, spec.styles, measure);
        plan.catalogueLines.push_back(albumPlan.slotLine);
        plan.albums.push_back(std::move(albumPlan));
    }

    plan.files.push_back(
        {data + HelpFile, spec.helpPage ? *spec.helpPage : helpPageRtf(spec.title), {}, false});
    if (spec.background) {
        plan.files.push_back({data + BackgroundFile, bmpFile(*spec.background), {}, false});
    }
    plan.files.push_back({"autorun.sh", autorunSh(), {}, true});
    if (spec.windowsProgram) {
        plan.files.push_back({WindowsProgramName, *spec.windowsProgram, {}, false});
        plan.files.push_back({"autorun.inf", autorunInf(spec.title), {}, false});
    }
    return plan;
}

} // namespace tb::make
