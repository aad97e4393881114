#pragma once

#include <string>

namespace tb::check {

// One thing an author can fix, pinned to the file and line that cause it (line 0: the whole file).
struct Problem {
    std::string file;
    int line = 0;
    std::string message;
};

} // namespace tb::check
