#pragma once

#include <string>
#include <vector>

namespace tb::bench {

// Runs a program (looked up on PATH when it has no slash) with its standard output and error
// going to /dev/null, in a scratch folder of its own, and waits for it. The exit status, or -1 when
// it could not be started or did not exit normally.
int runProcess(const std::vector<std::string>& argv);

} // namespace tb::bench
