#pragma once

#include <functional>
#include <string>

namespace tb {

// Receives one line for each thing the program cannot say in its window.
using Reporter = std::function<void(const std::string& message)>;

// report itself, or one that writes to standard error when report is empty.
Reporter orStandardError(Reporter report);

} // namespace tb
