#pragma once

#include "MakeOptions.h"

#include <iosfwd>

namespace tb::make {

class Output;

// Exit statuses of tunebank-make.
inline constexpr int MadeClean = 0;
inline constexpr int MadeWithProblems = 1;
inline constexpr int BadUsageOrInput = 2;

// Makes the discs the options ask for and checks them: progress and messages to err (a bar
// when errIsTerminal), the plan of a dry run and the check's findings to out. Returns the
// exit status. Needs a QApplication.
int makeDisc(const MakeOptions& options, Output& output, std::ostream& out, std::ostream& err,
             bool errIsTerminal);

} // namespace tb::make
