/*
 * Copies what an event may alter out of an frmMP3 into values of its own on construction, so a
 * snapshot stays as it was while the window goes on changing. Two snapshots then compare member by
 * member through the defaulted ==.
 */
#pragma once

// What the dismissal rules can change, to compare before and after an event.

#include "app/frmMP3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tb::testing {

struct WindowState {
    explicit WindowState(const frmMP3& w)
        : box(w.RTFBox1.visible()), list(w.lstList.visible()), credit(w.Label4.visible()),
          key(w.txtText1.visible()), openTile(w.OpenTile), sorted(w.SongListSorted),
          skip(w.SkipClick), items(w.lstList.items()), songs(w.Songs),
          creditCaption(w.Label4.caption()) {
        // The bound has to match the size of captionColours, whose elements take one label colour
        // each.
        for (int i = 0; i < 24; ++i) {
            captionColours[static_cast<std::size_t>(i)] = w.Label1[i].foreColor().value();
        }
    }
    friend bool operator==(const WindowState&, const WindowState&) = default;

    bool box, list, credit, key;
    int openTile, sorted, skip;
    std::vector<std::string> items, songs;
    std::string creditCaption;
    std::array<std::uint32_t, 24> captionColours{};
};

} // namespace tb::testing
