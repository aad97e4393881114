// tunebank.exe as it starts, quitting after its first paint: the other half of
// startup-wine.sh's pairs.
#include "Win32FirstPaint.h"
#include "app/RunTunebankWin32.h"
#include "system/ProgramArguments.h"
#include "views/win32/Win32FormView.h"

int main(int argc, char** argv) {
    return tb::runTunebankWin32(tb::programArguments(argc, argv),
                                {.beforeLoad = [](tb::Win32FormView& view) {
                                    view.onPainted = tb::bench::firstPaintQuit;
                                }});
}
