#pragma once

#include <string>

namespace tb {

// Starts a program with exactly one argument, never through a shell, without waiting for it.
// Both are paths in the disc's form. True when something was started.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool launch(const std::string& program, const std::string& argument) = 0;
};

// The one command line that a program and its argument stand for: the program, a blank, and
// the argument in double quotes.
std::string commandLineOf(const std::string& program, const std::string& argument);

} // namespace tb
