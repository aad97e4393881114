#pragma once

#include <cstdint>

namespace tb {

// Columns for a grid whose last slot line has index lastIdx: 3 to 6, chosen so that the
// counts 10, 16 and 18 fill their rows exactly.
std::int16_t columnsFor(std::int16_t lastIdx);

} // namespace tb
