#include "RecordingLauncher.h"

namespace tb {

bool RecordingLauncher::launch(const std::string& program, const std::string& argument) {
    launches_.push_back({program, argument, commandLineOf(program, argument)});
    return succeeds_;
}

} // namespace tb
