#pragma once

#include "app/frmMP3.h"
#include "system/RecordingLauncher.h"

#include <string>

namespace tb::script {

// What the window shows and holds at this moment, as one line of JSON.
std::string snapshotOf(const frmMP3& form, const RecordingLauncher& launcher);

} // namespace tb::script
