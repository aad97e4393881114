/*
 * One mutex guards the queue, the deliverer and the closed flag, so an event posted from another
 * thread is either delivered, kept or dropped as a whole.
 */
#include "PostedEvents.h"

#include <utility>

namespace tb {

void PostedEvents::post(Event event) {
    const std::lock_guard lock(mutex_);
    if (closed_) {
        return;
    }
    if (deliverer_) {
        deliverer_(std::move(event));
    } else {
        waiting_.push_back(std::move(event));
    }
}

void PostedEvents::setDeliverer(Deliverer deliverer) {
    const std::lock_guard lock(mutex_);
    deliverer_ = std::move(deliverer);
    if (deliverer_ && !closed_) {
        // Still under the lock, so a concurrent post() cannot overtake the events that waited.
        for (Event& event : std::exchange(waiting_, {})) {
            deliverer_(std::move(event));
        }
    }
}

std::size_t PostedEvents::runWaiting() {
    std::vector<Event> events;
    {
        const std::lock_guard lock(mutex_);
        events = std::exchange(waiting_, {});
    }
    // Outside the lock: an event may post another, which waits for the next call.
    for (const Event& event : events) {
        event();
    }
    return events.size();
}

// A batch that runWaiting() has already taken out still runs.
void PostedEvents::close() {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    waiting_.clear();
    deliverer_ = nullptr;
}

} // namespace tb
