#pragma once

#include "Album.h"
#include "DiscWriter.h"

#include <QImage>
#include <QSize>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tb::make {

class CaptionMeasure;

// What one disc is to hold, besides its albums.
struct DiscSpec {
    std::filesystem::path top;
    bool dataAtTop = false;
    bool inPlace = false; // the songs lie in top already
    std::string title;
    int columns = 0;
    std::string styles;
    QSize coverSize;
    std::optional<std::string> helpPage; // the author's, as bytes
    std::optional<QImage> background;
    std::optional<std::string> windowsProgram; // its bytes
    std::string date;                          // for the catalogue's comment, YYYY-MM-DD
};

struct AlbumPlan {
    std::string base;
    std::string slotLine;
    std::string cover; // where the cover came from
};

struct DiscPlan {
    std::vector<PlannedFile> files;
    std::string cataloguePath;
    std::string manifestPath;
    std::vector<std::string> catalogueLines;
    std::vector<AlbumPlan> albums;
    std::vector<Unreadable> unreadable; // covers that are no pictures
    std::vector<std::string> notices;   // things worth saying that make no difference
};

// The files of a disc for up to 24 albums, with their base names: per album a cover, a
// playlist, notes and (unless in place) its songs in a folder of the base name; the help page,
// autorun.sh, with a Windows program its autorun.inf, the background when given, and the
// catalogue's lines.
// albumDone is called as each album is planned.
DiscPlan planDisc(const std::vector<Album>& albums, const std::vector<std::string>& baseNames,
                  const DiscSpec& spec, const CaptionMeasure& measure,
                  const std::function<void()>& albumDone = {});

// The catalogue's and the manifest's paths from the disc's top, for the data folder chosen.
std::string dataPrefix(bool dataAtTop);

} // namespace tb::make
