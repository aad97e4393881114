#pragma once

#include <functional>
#include <string>

namespace tb {

// What a launch came to by the time launch() returned.
enum class LaunchResult {
    Started, // the program runs
    Failed,  // nothing was started
    Pending, // handed to a helper (the desktop's opener) whose answer comes later
};

// Starts a program with exactly one argument, never through a shell, without waiting for it.
// Both are paths in the disc's form.
class Launcher {
public:
    // The answer to a pending launch: whether something took the file in the end. Called once,
    // from another thread, so it only hands the answer on (to PostedEvents).
    using Answer = std::function<void(bool opened)>;

    virtual ~Launcher() = default;
    // answer is called only for a Pending launch; it may be empty.
    virtual LaunchResult launch(const std::string& program, const std::string& argument,
                                Answer answer) = 0;
};

// The one command line that a program and its argument stand for: the program, a blank, and
// the argument in double quotes.
std::string commandLineOf(const std::string& program, const std::string& argument);

} // namespace tb
