#pragma once

#include <functional>

class QWidget;

namespace tb {

struct RunOptions {
    // Called with the window before it loads and shows; the start-up benchmark uses it to
    // quit after the first paint, so that it measures exactly this start.
    std::function<void(QWidget& window)> beforeLoad;
};

// The desktop program from start to exit: the menu window on the real file system, launcher
// and screen.
int runTunebank(int argc, char** argv, const RunOptions& options = {});

} // namespace tb
