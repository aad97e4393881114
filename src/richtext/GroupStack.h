#pragma once

#include "GroupState.h"

#include <cstddef>
#include <vector>

namespace tb::rtf {

// The states of the groups around the current one, so that each closing brace gives back the
// state its opening brace found. Groups nested deeper than the bound are counted, not kept: they
// close to the state the deepest kept group had when the bound was passed, so that memory stays
// bounded and no text is lost.
class GroupStack {
public:
    explicit GroupStack(int maxDepth);

    // A group opens inside the one whose state is current.
    void open(const GroupState& current);
    // The innermost group closes: the state around it. Only while a group is open.
    GroupState close();

    bool empty() const { return kept_.empty() && overflow_ == 0; }
    std::size_t depth() const { return kept_.size() + overflow_; }

private:
    std::vector<GroupState> kept_;
    std::size_t maxDepth_;
    std::size_t overflow_ = 0;
    GroupState bound_; // the state at the deepest kept level when the bound was passed
};

} // namespace tb::rtf
