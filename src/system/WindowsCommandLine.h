#pragma once

#include <string>

namespace tb {

// One argument in double quotes such that the C runtime's command-line splitter gives it back
// unchanged: backslashes are doubled where they come before a quote, and a quote is escaped.
std::string quoteWindowsArgument(const std::string& argument);

// The command line for a program and its one argument. The program is quoted whole, since the
// runtime reads the first word without escapes and a Windows file name holds no quote.
std::string windowsCommandLine(const std::string& program, const std::string& argument);

} // namespace tb
