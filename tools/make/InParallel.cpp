#include "InParallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace tb::make {
namespace {

// Enough to keep a disk and a few cores busy; more threads only wait for them.
constexpr unsigned MaxThreads = 4;

} // namespace

void inParallel(std::size_t count, const std::function<void(std::size_t)>& job) {
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            job(i);
        }
    };
    const auto threads =
        static_cast<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, MaxThreads));
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < std::min(threads, count); ++k) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& t : helpers) {
        t.join();
    }
}

} // namespace tb::make
