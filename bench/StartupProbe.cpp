// tunebank as it starts, quitting after its first paint: the other half of startup.sh's pairs.
#include "FirstPaintQuit.h"
#include "app/RunTunebank.h"

#include <QWidget>

int main(int argc, char** argv) {
    return tb::runTunebank(argc, argv, {.beforeLoad = [](QWidget& window) {
                               new tb::bench::FirstPaintQuit(&window);
                           }});
}
