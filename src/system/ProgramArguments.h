#pragma once

#include <string>
#include <vector>

namespace tb {

// The program's command-line arguments in UTF-8, its own name first. Windows hands main() its
// arguments in the system's code page, which cannot name every file; there they are read
// again from the wide command line.
std::vector<std::string> programArguments(int argc, char** argv);

} // namespace tb
