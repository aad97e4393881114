#pragma once

#include "Disc.h"
#include "DiscFileSystem.h"
#include "app/frmMP3.h"
#include "system/HeaderPictureLoader.h"
#include "system/RecordingLauncher.h"

#include <string>
#include <vector>

namespace tb::hostile {

// The headless window started on a disc, with what it reports and what it would start.
struct Menu {
    explicit Menu(const Disc& disc);

    // The indices of the tiles a person sees.
    std::vector<int> shownTiles() const;

    DiscFileSystem fs;
    RecordingLauncher launcher;
    HeaderPictureLoader pictures{fs};
    std::vector<std::string> reports;
    frmMP3 window;
};

} // namespace tb::hostile
