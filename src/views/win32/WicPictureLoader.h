#pragma once

#include "ComPtr.h"
#include "system/FileSystem.h"
#include "system/PictureLoader.h"

#include <cstddef>

struct IWICImagingFactory;

namespace tb {

// Pictures decoded by the Windows Imaging Component: BMP of every kind and the PNG, JPEG or GIF
// that some discs carry under a .BMP name, told apart by content. The uncompressed BMPs that
// a system's WIC refuses (Wine's takes only the usual bit masks) go to GDI. The limits are the
// Qt view's: a file that is missing, unreadable or states a size beyond them gives no picture.
// COM must be set up on the calling thread.
class WicPictureLoader : public PictureLoader {
public:
    static constexpr std::size_t FileLimit = 64u << 20;
    static constexpr int MaxSide = 16384;
    static constexpr long long MaxPixels = 32ll << 20;

    explicit WicPictureLoader(const FileSystem& fs);
    ~WicPictureLoader() override;
    WicPictureLoader(const WicPictureLoader&) = delete;
    WicPictureLoader& operator=(const WicPictureLoader&) = delete;
    PicturePtr load(const std::string& path) override;

private:
    IWICImagingFactory* factory();
    PicturePtr decodeWithWic(const std::string& path, const std::string& bytes);
    static PicturePtr decodeWithGdi(const std::string& path, const std::string& bytes);

    const FileSystem& fs_;
    win32::ComPtr<IWICImagingFactory> factory_;
    bool factoryFailed_ = false;
};

} // namespace tb
