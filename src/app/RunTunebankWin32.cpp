// The Windows program's start, shared by tunebank.exe and its start-up benchmark.
#include "RunTunebankWin32.h"

#include "frmMP3.h"
#include "system/NativeFileSystem.h"
#include "system/NativeLauncher.h"
#include "views/win32/MessageLoop.h"
#include "views/win32/WicPictureLoader.h"
#include "views/win32/Win32FormView.h"

#include <commctrl.h>
#include <iostream>

namespace tb {

int runTunebankWin32(const std::vector<std::string>& arguments, const Win32RunOptions& options) {
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        std::cerr << "tunebank: takes no options; ignoring \"" << arguments[i] << "\"\n";
    }
    int status = 0;
    {
        NativeFileSystem fs;
        NativeLauncher launcher(fs);
        WicPictureLoader pictures(fs);
        frmMP3 window(fs, launcher, pictures);
        Win32FormView view(window);
        if (options.beforeLoad) {
            options.beforeLoad(view);
        }
        view.load();
        status = win32::runMessageLoop();
    }
    return status;
}

} // namespace tb
