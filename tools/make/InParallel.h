#pragma once

#include <cstddef>
#include <functional>

namespace tb::make {

// Runs job(0) to job(count - 1) on up to four threads, this one among them, and returns when
// all have run. Jobs must not share what they write.
void inParallel(std::size_t count, const std::function<void(std::size_t)>& job);

} // namespace tb::make
