// The Windows program: the menu window on the real file system, launcher and screen.
#include "RunTunebankWin32.h"
#include "system/ProgramArguments.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    return tb::runTunebankWin32(tb::programArguments(0, nullptr));
}
