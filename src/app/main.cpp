// The desktop program: the menu window on the real file system, launcher and screen.
#include "RunTunebank.h"

int main(int argc, char** argv) {
    return tb::runTunebank(argc, argv);
}
