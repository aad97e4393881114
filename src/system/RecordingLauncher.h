#pragma once

#include "Launcher.h"

#include <vector>

namespace tb {

// Records what it would start; for tests and the scripted driver.
class RecordingLauncher : public Launcher {
public:
    struct Launch {
        std::string program;
        std::string argument;
        std::string commandLine;
    };

    bool launch(const std::string& program, const std::string& argument) override;

    const std::vector<Launch>& launches() const { return launches_; }
    // Whether launches report success; a failing launcher is still recorded.
    void setSucceeds(bool v) { succeeds_ = v; }

private:
    std::vector<Launch> launches_;
    bool succeeds_ = true;
};

} // namespace tb
