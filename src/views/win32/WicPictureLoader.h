#pragma once

#include "ComPtr.h"
#include "system/FileSystem.h"
#include "system/PictureLoader.h"
#include "system/PixelBudget.h"
#include "system/Reporter.h"

#include <cstddef>
#include <optional>

struct IWICImagingFactory;

namespace tb {

// Pictures decoded by the Windows Imaging Component: BMP of every kind and the PNG, JPEG or GIF
// that some discs carry under a .BMP name, told apart by content. The uncompressed BMPs that
// a system's WIC refuses (Wine's takes only the usual bit masks) go to GDI. Within the picture
// limits and one budget for all the pictures it loads, as in every view: a file that is
// missing, unreadable or states a size beyond the limits gives no picture; one past the
// budget, or a JPEG of too many scans, is withheld: it keeps its size and shows as an empty
// frame. It sets up COM on its thread when it first needs the imaging component.
class WicPictureLoader : public PictureLoader {
public:
    // report gets one line for each picture withheld; standard error when none is given.
    explicit WicPictureLoader(const FileSystem& fs, Reporter report = {});
    ~WicPictureLoader() override;
    WicPictureLoader(const WicPictureLoader&) = delete;
    WicPictureLoader& operator=(const WicPictureLoader&) = delete;

    PicturePtr load(const std::string& path) override;

private:
    IWICImagingFactory* factory();
    // The picture of bytes through WIC (null: none at all); nothing when WIC cannot read it.
    std::optional<PicturePtr> decodeWithWic(const std::string& path, const std::string& bytes);
    PicturePtr decodeWithGdi(const std::string& path, const std::string& bytes);
    // A withheld picture when one of the stated size may not be decoded now; else nothing.
    // A decoded picture's size is counted in the budget once it is decoded.
    std::optional<PicturePtr> withhold(const std::string& path, const std::string& bytes,
                                       PixelSize size);

    const FileSystem& fs_;
    Reporter report_;
    PixelBudget budget_{PictureLimits::WindowBudget};
    win32::ComPtr<IWICImagingFactory> factory_;
    bool factoryFailed_ = false;
};

} // namespace tb
