#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tb {

// Receives one line for each thing the program cannot say in its window.
using Reporter = std::function<void(const std::string& message)>;

// The most of a message that reaches standard error: a disc can put a path of megabytes into
// one, and a line that long could stall the window on a pipe nobody reads.
inline constexpr std::size_t MaxReportBytes = 1000;

// message cut to MaxReportBytes at a character boundary, marked with "…" where it was cut.
std::string shortenedReport(const std::string& message);

// report itself, or one that writes to standard error when report is empty.
Reporter orStandardError(Reporter report);

} // namespace tb
