/*
 * Reads a picture file up to a byte limit and decodes it against a budget shared by all calls,
 * giving null, a sized frame without pixels, or the full picture.
 */
#include "QtPictureLoader.h"

#include "DecodedPicture.h"
#include "QtPicture.h"

#include <utility>

namespace tb {

QtPictureLoader::QtPictureLoader(const FileSystem& fs, Reporter report)
    : fs_(fs), report_(orStandardError(std::move(report))) {
}

PicturePtr QtPictureLoader::load(const std::string& path) {
    const auto file = fs_.read(path, PictureLimits::FileBytes);
    // A truncated read gives null before any decoding, so no part of it is shown.
    if (!file || file->truncated || file->bytes.empty()) {
        return nullptr;
    }
    DecodedPicture decoded = decodePicture(file->bytes, nullptr, budget_);
    // Tested before the null image, so that a withheld picture still returns its size.
    if (!decoded.withheld.empty()) {
        report_(fs_.nativePath(path) + " is " + decoded.withheld + "; it shows as an empty frame");
        return std::make_shared<Picture>(path, decoded.size.width(), decoded.size.height(),
                                         std::move(decoded.withheld));
    }
    if (decoded.image.isNull()) {
        return nullptr;
    }
    return std::make_shared<QtPicture>(path, std::move(decoded.image));
}

} // namespace tb
