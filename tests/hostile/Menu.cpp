/*
 * Starts the headless window on a disc folder, gathers the messages it reports, and lists the
 * tiles whose picture and label are both visible.
 */
#include "Menu.h"

namespace tb::hostile {

Menu::Menu(const TempDir& disc)
    : fs(disc.path().string()),
      window(fs, launcher, pictures, [this](const std::string& m) { reports.push_back(m); }) {
    window.load();
}

std::vector<int> Menu::shownTiles() const {
    std::vector<int> shown;
    for (int i = 0; i < AlbumSlotCount; ++i) {
        if (window.Image1[i].visible() && window.Label1[i].visible()) {
            shown.push_back(i);
        }
    }
    return shown;
}

} // namespace tb::hostile
