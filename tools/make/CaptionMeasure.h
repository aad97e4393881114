#pragma once

#include <QFont>
#include <optional>
#include <string>
#include <vector>

namespace tb::make {

// How captions come out in the menu's window: slot lines are read by the window itself and
// its captions measured by the view's fonts, as the checker measures them. Needs a
// QApplication.
class CaptionMeasure {
public:
    struct Fit {
        bool fits = false;    // all of the caption shows
        bool oneLine = false; // it shows on one line
        int widest = 0;       // pixels of its widest line, as written
    };

    // One fit for each slot line, at most 24 at a time.
    std::vector<Fit> measure(const std::vector<std::string>& slotLines) const;

    // Whether a caption shows on one line whatever its style letters: a quick answer that
    // spares most titles a whole window.
    bool surelyOneLine(const std::string& caption) const;

private:
    // The captions' font, bold and italic, and a label's room across, taken from the window.
    struct Widest {
        QFont font;
        int room = 0;
    };
    mutable std::optional<Widest> widest_;
};

} // namespace tb::make
