#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace tb {

// What the command line asks of the menu: `tunebank [DISC_DIR]`, or --help, or --version.
struct CommandLine {
    enum class Action { Run, Help, Version, Usage };
    Action action = Action::Run;
    // The folder to start in, as if the program had been started there; none: where it is.
    std::optional<std::string> discDir;
    // For Usage: what is wrong, one line.
    std::string error;
};

// The arguments after the program's name. "--" ends the options, so a folder may begin with
// "-"; --help and --version win over anything else.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text --help prints, and the one line --version prints.
std::string helpText();
std::string versionText();

// The exit status of a usage error, and its message for standard error.
inline constexpr int UsageExitStatus = 2;
std::string usageMessage(const std::string& error);

// Answers what the command line asks that needs no window (the help and the version on out, a
// usage error on err) and gives the exit status; nothing when the menu is to run.
std::optional<int> answerWithoutWindow(const CommandLine& line, std::ostream& out,
                                       std::ostream& err);

} // namespace tb
