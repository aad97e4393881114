// tunebank-handler-tour DISC: the headless window on a real disc folder, through every handler.
#include "HandlerTour.h"
#include "system/HeaderPictureLoader.h"
#include "system/NativeFileSystem.h"
#include "system/NativeLauncher.h"

#include <cstdio>
#include <unistd.h>

int main(int argc, char** argv) {
    // The disc becomes the current directory before the file system and the window are built.
    // argv[1] is only read once argc is known to be 2.
    if (argc != 2 || ::chdir(argv[1]) != 0) {
        std::fprintf(stderr, "usage: tunebank-handler-tour DISC-FOLDER\n");
        return 2;
    }
    tb::NativeFileSystem fs;
    tb::NativeLauncher launcher(fs);
    tb::HeaderPictureLoader pictures(fs);
    tb::frmMP3 window(fs, launcher, pictures);
    tb::hostile::tourEveryHandler(window, [](const std::function<void()>& event) { event(); });
    // Label4 being visible at the end is the sign of a full tour: exit status 0, otherwise 1.
    std::puts(window.Label4.visible() ? "toured" : "tour incomplete");
    return window.Label4.visible() ? 0 : 1;
}
