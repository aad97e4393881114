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
    // report gets one line for each launch that fails; standard error when none is given.
    explicit NativeLauncher(const FileSystem& fs, Reporter report = {});

    bool launch(const std::string& program, const std::string& argument) override;

private:
    // How long the default-application helper may take before it counts as started. Windows
    // has no helper: the shell answers before it returns.
    static constexpr int OpenerTimeoutMs = 5000;

    struct NativePaths {
        std::string program;
        std::string argument;
    };
    // Both as the system names them; nothing (and a report) when they cannot be named so.
    std::optional<NativePaths> nativePaths(const std::string& program,
                                           const std::string& argument) const;
    bool openWithDefaultApplication(const std::string& nativeArgument);

    const FileSystem& fs_;
    Reporter report_;
};

} // namespace tb
