/*
 * Saves a copy of the state for each opening brace and returns it at the matching close.
 */
#include "GroupStack.h"

#include <algorithm>

namespace tb::rtf {

GroupStack::GroupStack(int maxDepth) : maxDepth_(static_cast<std::size_t>(std::max(maxDepth, 1))) {
}

void GroupStack::open(const GroupState& current) {
    if (overflow_ == 0 && kept_.size() < maxDepth_) {
        kept_.push_back(current);
        return;
    }
    // Only the first group past the bound saves its surroundings; deeper ones just raise the
    // count, and each of them closes to that same state.
    if (overflow_++ == 0) {
        bound_ = current;
    }
}

GroupState GroupStack::close() {
    if (overflow_ > 0) {
        --overflow_;
        return bound_;
    }
    GroupState around = std::move(kept_.back());
    kept_.pop_back();
    return around;
}

} // namespace tb::rtf
