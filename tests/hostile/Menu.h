#pragma once

#include "app/frmMP3.h"
#include "support/DiscFileSystem.h"
#include "support/TempDir.h"
#include "system/HeaderPictureLoader.h"
#include "system/RecordingLauncher.h"

#include <string>
#include <vector>

namespace tb::hostile {

using testing::DiscFileSystem;
using testing::TempDir;

// The headless window started on a disc, with what it reports and what it would start.
struct Menu {
    explicit Menu(const TempDir& disc);

    // The indices of the tiles a person sees.
    std::vector<int> shownTiles() const;

    DiscFileSystem fs;
    RecordingLauncher launcher;
    HeaderPictureLoader pictures{fs};
    std::vector<std::string> reports;
    frmMP3 window;
};

} // namespace tb::hostile
