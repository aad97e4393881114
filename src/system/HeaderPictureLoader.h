#pragma once

#include "FileSystem.h"
#include "PictureHeader.h"
#include "PixelBudget.h"
#include "Reporter.h"
#include "system/PictureLoader.h"

namespace tb {

// The headless engine's pictures: sized from their headers, with no pixels decoded, and
// refused or withheld as the window's view would refuse or withhold them.
class HeaderPictureLoader : public PictureLoader {
public:
    // report gets one line for each picture withheld; standard error when none is given.
    explicit HeaderPictureLoader(const FileSystem& fs, Reporter report = {});
    PicturePtr load(const std::string& path) override;

private:
    const FileSystem& fs_;
    Reporter report_;
    PixelBudget budget_{PictureLimits::WindowBudget};
};

} // namespace tb
