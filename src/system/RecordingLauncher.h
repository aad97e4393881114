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

    LaunchResult launch(const std::string& program, const std::string& argument,
                        Answer answer) override;

    const std::vector<Launch>& launches() const { return launches_; }
    // What launches come to; a launch that fails or is pending is still recorded.
    void setResult(LaunchResult result) { result_ = result; }
    // Answers the pending launches, the oldest first, on the calling thread.
    void answerPending(bool opened);

private:
    std::vector<Launch> launches_;
    std::vector<Answer> pending_;
    LaunchResult result_ = LaunchResult::Started;
};

} // namespace tb
