#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tb {

class Win32FormView;

struct Win32RunOptions {
    // Called with the view before the window loads and shows; the start-up benchmark uses it
    // to quit after the first paint, so that it measures exactly this start.
    std::function<void(Win32FormView& view)> beforeLoad;
};

// The Windows program from start to exit: the menu window on the real file system, launcher
// and screen, drawn by the Win32 view. arguments are the command line's, the program's name
// first.
int runTunebankWin32(const std::vector<std::string>& arguments,
                     const Win32RunOptions& options = {});

} // namespace tb
