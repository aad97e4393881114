/*
 * Takes the window through a fixed series of events, handing each to run as one callable. The
 * order matters, as load comes first and later steps use what earlier ones opened.
 */
#include "HandlerTour.h"

namespace tb::hostile {

void tourEveryHandler(frmMP3& w, const std::function<void(const std::function<void()>&)>& run) {
    run([&] { w.load(); });
    for (int n = 0; n < 3; ++n) { // show, sort, close
        run([&] { w.Label1[0].click(); });
    }
    // The third click closed the list, so this one opens it again for the steps on lstList.
    run([&] { w.Label1[0].click(); });
    run([&] {
        w.lstList.mouseDown(buttons::Left);
        w.lstList.setListIndex(0);
        w.lstList.dblClick();
    });
    run([&] { w.lstList.keyPress('a'); });
    run([&] { w.lstList.keyPress(KeyEscape); });
    run([&] { w.Image1[0].click(); });
    run([&] { w.Image1[2].click(); });
    run([&] { w.Label1[2].click(); });
    run([&] {
        // Press and click form one event here.
        w.Image1[0].mouseDown(buttons::Right);
        w.Image1[0].click();
    });
    run([&] { w.RTFBox1.keyPress(KeyEscape); });
    run([&] {
        w.Image1[1].mouseDown(buttons::Right);
        w.Image1[1].click();
    });
    run([&] { w.RTFBox1.click(); });
    run([&] { w.Help.click(); });
    run([&] { w.mouseDown(buttons::Middle); });
    run([&] { w.Label3.dblClick(); });
}

} // namespace tb::hostile
