#pragma once

#include "app/frmMP3.h"

#include <functional>

namespace tb::hostile {

// Start-up and then every handler of the window at least once, each raised as the view would
// raise it. run wraps each event, so that a view can catch up after it. The disc is the one
// nothing_written.py makes: tile 0 with a playlist, notes in RTF and TXT; tile 1 with TXT
// notes; tile 2 without a playlist.
void tourEveryHandler(frmMP3& window, const std::function<void(const std::function<void()>&)>& run);

} // namespace tb::hostile
