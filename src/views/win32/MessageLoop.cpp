/*
 * Pumps the thread's messages until WM_QUIT ends the loop and gives its wParam as result.
 */
#include "MessageLoop.h"

#include <windows.h>

namespace tb::win32 {

int runMessageLoop() {
    MSG msg{};
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return static_cast<int>(msg.wParam);
}

} // namespace tb::win32
