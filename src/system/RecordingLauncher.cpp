/*
 * Logs each launch and returns the preset result, keeping the answer for later only while that
 * result is Pending.
 */
#include "RecordingLauncher.h"

#include <utility>

namespace tb {

LaunchResult RecordingLauncher::launch(const std::string& program, const std::string& argument,
                                       Answer answer) {
    launches_.push_back({program, argument, commandLineOf(program, argument)});
    if (result_ == LaunchResult::Pending) {
        pending_.push_back(std::move(answer));
    }
    return result_;
}

void RecordingLauncher::answerPending(bool opened) {
    // The list is emptied before the first answer runs, so an answer that launches again joins a
    // new list and waits for the next call.
    for (const Answer& answer : std::exchange(pending_, {})) {
        if (answer) {
            answer(opened);
        }
    }
}

} // namespace tb
