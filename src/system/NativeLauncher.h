#pragma once

#include "FileSystem.h"
#include "Launcher.h"
#include "Reporter.h"

#include <optional>
#include <string>

namespace tb {

// This system's way of starting the player. A program file that exists and can be executed is
// started detached with its one argument; otherwise the argument goes to the desktop's default
// application for its file type, asked for in a way that reports "no application" as failure.
// Nothing ever passes through a shell.
class NativeLauncher : public Launcher {
public:
    // report gets one line for each launch that fails, from the answering thread for a launch
    // left pending; standard error when none is given.
    explicit NativeLauncher(const FileSystem& fs, Reporter report = {});

    // Started or Failed for a program started directly. The desktop's opener (POSIX) answers
    // later: Pending, and answer is called from a thread of the launcher's, after report.
    LaunchResult launch(const std::string& program, const std::string& argument,
                        Answer answer) override;

private:
    struct NativePaths {
        std::string program;
        std::string argument;
    };
    // Both as the system names them; nothing (and a report) when they cannot be named so.
    std::optional<NativePaths> nativePaths(const std::string& program,
                                           const std::string& argument) const;
    LaunchResult openWithDefaultApplication(const std::string& nativeArgument, Answer answer);

    const FileSystem& fs_;
    Reporter report_;
};

} // namespace tb
