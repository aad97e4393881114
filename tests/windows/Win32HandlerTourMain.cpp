// tunebank-win32-handler-tour DISC: start-up and every handler on a disc, with the Win32 view
// drawing every step (RichEdit reading the notes, WIC the covers), for the hostile discs. What
// would be started is only recorded: the launcher has tests of its own.
#include "HandlerTour.h"
#include "system/NativeFileSystem.h"
#include "system/ProgramArguments.h"
#include "system/RecordingLauncher.h"
#include "system/Utf8Path.h"
#include "views/win32/WicPictureLoader.h"
#include "views/win32/Win32FormView.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <windows.h>
// These need the types of windows.h before them.
#include <commctrl.h>
#include <objbase.h>

namespace {

// Everything the step left to do: messages handled, the window and its children painted.
void settle(HWND window) {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ::RedrawWindow(window, nullptr, nullptr,
                   RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
}

} // namespace

int main(int argc, char** argv) {
    const auto args = tb::programArguments(argc, argv);
    std::error_code error;
    if (args.size() == 2) {
        std::filesystem::current_path(tb::utf8Path(args[1]), error);
    }
    if (args.size() != 2 || error) {
        std::fprintf(stderr, "usage: tunebank-win32-handler-tour DISC-FOLDER\n");
        return 2;
    }
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    tb::NativeFileSystem fs;
    tb::RecordingLauncher launcher;
    tb::WicPictureLoader pictures(fs);
    tb::frmMP3 window(fs, launcher, pictures);
    tb::Win32FormView view(window);
    tb::hostile::tourEveryHandler(window, [&](const std::function<void()>& event) {
        view.runEvent(event);
        settle(view.hwnd());
    });
    std::puts(window.Label4.visible() ? "toured" : "tour incomplete");
    return window.Label4.visible() ? 0 : 1;
}
