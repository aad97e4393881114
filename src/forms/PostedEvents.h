#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace tb {

// The way into the window's thread for a result that arrives after the handler that asked for
// it has returned (the desktop's answer to a launch): post() from any thread; the event runs
// later on the window's thread, as one event of the form. A view delivers events on its own
// event loop; without one they wait until runWaiting(). Once closed, what is posted is dropped.
class PostedEvents {
public:
    using Event = std::function<void()>;
    // Hands an event to the window's event loop; called with the queue's lock held, so it must
    // only queue the event, never run it.
    using Deliverer = std::function<void(Event)>;

    void post(Event event);

    // The view's side: events that wait are delivered at once, later ones as they come. An
    // empty deliverer makes them wait again.
    void setDeliverer(Deliverer deliverer);
    // Runs the waiting events in order, on this thread; how many ran.
    std::size_t runWaiting();
    // Drops every event waiting and every one posted later.
    void close();

private:
    std::mutex mutex_;
    Deliverer deliverer_;
    std::vector<Event> waiting_;
    bool closed_ = false;
};

} // namespace tb
