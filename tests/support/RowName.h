#pragma once

#include <ostream>

namespace tb::testing {

// A table's row prints as its name, so a failure names the row and not its bytes. A suite
// takes it in with `using testing::PrintTo;` beside its rows, where GoogleTest looks for it.
template <class Row>
requires requires(const Row& row) {
    row.name;
}
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

} // namespace tb::testing
