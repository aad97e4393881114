#pragma once

#include "forms/Picture.h"

#include <string>

namespace tb {

// Loads a picture from a path in the logic's form; null when the file is missing or unreadable.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;
    virtual PicturePtr load(const std::string& path) = 0;
};

} // namespace tb
