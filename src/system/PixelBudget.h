#pragma once

#include "PictureLimits.h"

#include <cstddef>

namespace tb {

// The decoded pixels that a set of pictures may take together; a picture past what is left is
// not decoded and shows as an empty frame of its size.
class PixelBudget {
public:
    explicit PixelBudget(std::size_t bytes) : total_(bytes), left_(bytes) {}

    static std::size_t bytesOf(PixelSize size);

    bool fits(PixelSize size) const { return bytesOf(size) <= left_; }
    // Counts a decoded picture; call only when it fits.
    void take(PixelSize size);

    std::size_t total() const { return total_; }
    std::size_t left() const { return left_; }

private:
    std::size_t total_;
    std::size_t left_;
};

} // namespace tb
