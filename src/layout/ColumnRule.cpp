/*
 * Starts from three columns and lets each condition add or take one.
 */
#include "ColumnRule.h"

namespace tb {

std::int16_t columnsFor(std::int16_t lastIdx) {
    const auto count = [](bool condition) { return condition ? 1 : 0; };
    // 9 gives 3+1+1 = 5, 15 gives 3+1+1-1 = 4, 17 gives 3+1+1+1 = 6.
    return static_cast<std::int16_t>(3 + count(lastIdx > 4) + count(lastIdx == 9) +
                                     count(lastIdx > 12) - count(lastIdx == 15) +
                                     count(lastIdx >= 20) + count(lastIdx == 17));
}

} // namespace tb
