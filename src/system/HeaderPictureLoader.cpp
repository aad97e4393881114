/*
 * Sizes a picture from its file's header, then either charges the shared pixel budget or marks the
 * picture withheld.
 */
#include "HeaderPictureLoader.h"

#include <utility>

namespace tb {

HeaderPictureLoader::HeaderPictureLoader(const FileSystem& fs, Reporter report)
    : fs_(fs), report_(orStandardError(std::move(report))) {
}

PicturePtr HeaderPictureLoader::load(const std::string& path) {
    const auto file = fs_.read(path, PictureLimits::FileBytes);
    // A file over the limit is refused even when its header is whole.
    if (!file || file->truncated) {
        return nullptr;
    }
    const auto size = pictureSizeFromHeader(file->bytes);
    if (!size) {
        return nullptr;
    }
    std::string withheld = withholding(file->bytes, *size, budget_);
    // A withheld picture takes nothing from budget_, and is still returned with its size.
    if (withheld.empty()) {
        budget_.take(*size);
    } else {
        report_(fs_.nativePath(path) + " is " + withheld + "; it shows as an empty frame");
    }
    return std::make_shared<Picture>(path, size->width, size->height, std::move(withheld));
}

} // namespace tb
