#pragma once

#include "system/FileSystem.h"
#include "system/PictureLoader.h"
#include "system/PixelBudget.h"
#include "system/Reporter.h"

namespace tb {

// Pictures decoded by Qt: BMP and every other format Qt reads, told apart by content, within
// the picture limits and one budget for all the pictures it loads. A file that is missing,
// unreadable or states a size beyond the limits gives no picture; one past the budget, or a
// JPEG of too many scans, is withheld: it keeps its size and shows as an empty frame.
class QtPictureLoader : public PictureLoader {
public:
    // report gets one line for each picture withheld; standard error when none is given.
    explicit QtPictureLoader(const FileSystem& fs, Reporter report = {});
    PicturePtr load(const std::string& path) override;

private:
    const FileSystem& fs_;
    Reporter report_;
    PixelBudget budget_{PictureLimits::WindowBudget};
};

} // namespace tb
