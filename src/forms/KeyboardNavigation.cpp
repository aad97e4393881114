/*
 * Decides where a key moves the focus and what it presses, on forms that may show a grid of tiles,
 * each with a cover and a caption. Every entry point asks the form for a fresh keyboard layout, so
 * hidden controls drop out without any state being kept here. moveFocus only returns the target,
 * focusStop moves the form's focus, and pressKey turns a key into the mouse events that the
 * control's handlers already serve.
 */
#include "KeyboardNavigation.h"

#include "Control.h"
#include "Form.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace tb {
namespace {

// Remembered while moving sideways, so that going right from a caption lands on a caption.
enum class Part { Cover, Caption };

struct TileStop {
    const KeyboardTile* tile;
    Part part;
};

// A tile counts only when both its parts exist and are visible. The pointers lead into
// layout.tiles, so the layout must outlive the result.
std::vector<const KeyboardTile*> visibleTiles(const KeyboardLayout& layout) {
    std::vector<const KeyboardTile*> tiles;
    for (const KeyboardTile& t : layout.tiles) {
        if (t.cover != nullptr && t.caption != nullptr && t.cover->visible() &&
            t.caption->visible()) {
            tiles.push_back(&t);
        }
    }
    return tiles;
}

// Gives nothing for a null control or one outside the tiles, which is how callers tell grid stops
// from ordinary controls.
std::optional<TileStop> tileStop(const std::vector<const KeyboardTile*>& tiles, const Control* at) {
    for (const KeyboardTile* t : tiles) {
        if (t->cover == at) {
            return TileStop{t, Part::Cover};
        }
        if (t->caption == at) {
            return TileStop{t, Part::Caption};
        }
    }
    return std::nullopt;
}

Control* partOf(const KeyboardTile& tile, Part part) {
    return part == Part::Cover ? tile.cover : tile.caption;
}

// The tile of the nearest row beyond `from` in direction step (+1 down, -1 up) that has any,
// nearest in column; the left one of two as near.
const KeyboardTile* tileInNextRow(const std::vector<const KeyboardTile*>& tiles,
                                  const KeyboardTile& from, int step) {
    const KeyboardTile* best = nullptr;
    for (const KeyboardTile* t : tiles) {
        // Multiplying by step makes rows ahead positive in both directions: going up from row 2,
        // row 1 gives 1 and row 3 gives -1, which is skipped.
        const int rows = (t->row - from.row) * step;
        if (rows <= 0) {
            continue;
        }
        if (best == nullptr) {
            best = t;
            continue;
        }
        const int bestRows = (best->row - from.row) * step;
        const int columns = std::abs(t->column - from.column);
        const int bestColumns = std::abs(best->column - from.column);
        // A nearer row wins whatever its columns. From column 3, tiles in columns 2 and 4 of the
        // same row are equally near, and column 2 is taken.
        if (rows < bestRows ||
            (rows == bestRows &&
             (columns < bestColumns || (columns == bestColumns && t->column < best->column)))) {
            best = t;
        }
    }
    return best;
}

// The nearest tile of the same row in direction step (+1 right, -1 left).
const KeyboardTile* tileInRow(const std::vector<const KeyboardTile*>& tiles,
                              const KeyboardTile& from, int step) {
    const KeyboardTile* best = nullptr;
    for (const KeyboardTile* t : tiles) {
        // Missing tiles are stepped over: going right from column 1 with no tile in column 2
        // reaches column 3. At the row's end the result is null; the move does not wrap.
        const int columns = (t->column - from.column) * step;
        if (t->row == from.row && columns > 0 &&
            (best == nullptr || columns < (best->column - from.column) * step)) {
            best = t;
        }
    }
    return best;
}

Control* moveInGrid(const std::vector<const KeyboardTile*>& tiles, TileStop at, NavigationKey key) {
    const KeyboardTile& tile = *at.tile;
    switch (key) {
    case NavigationKey::Left:
    case NavigationKey::Right: {
        const KeyboardTile* t = tileInRow(tiles, tile, key == NavigationKey::Right ? 1 : -1);
        return t != nullptr ? partOf(*t, at.part) : nullptr;
    }
    case NavigationKey::Down:
        // Down runs from a cover to its own caption and then to a cover in the next row; Up runs
        // the same path backwards, entering the row above at a caption.
        if (at.part == Part::Cover) {
            return tile.caption;
        } else {
            const KeyboardTile* t = tileInNextRow(tiles, tile, 1);
            return t != nullptr ? t->cover : nullptr;
        }
    case NavigationKey::Up:
        if (at.part == Part::Caption) {
            return tile.cover;
        } else {
            const KeyboardTile* t = tileInNextRow(tiles, tile, -1);
            return t != nullptr ? t->caption : nullptr;
        }
    case NavigationKey::Home:
        // The list cannot be empty here, since the current stop was found in it. First and last
        // follow the layout's order, not the row and column numbers.
        return partOf(*tiles.front(), at.part);
    case NavigationKey::End:
        return partOf(*tiles.back(), at.part);
    default:
        return nullptr;
    }
}

// A press and release of one mouse button in the middle of a control, as the engine sees it.
void clickWith(Control& control, int button) {
    // The press comes before the click, as with a real mouse, so a windowed control takes the
    // focus before its click handler runs.
    control.mouseDown(button, 0, control.width() / 2, control.height() / 2);
    control.click();
}

} // namespace

// The ring for Next and Previous: each visible tile gives its cover and then its caption, and the
// visible controls follow all the tiles.
std::vector<Control*> keyboardStops(Form& form) {
    const KeyboardLayout layout = form.keyboardLayout();
    std::vector<Control*> stops;
    for (const KeyboardTile* t : visibleTiles(layout)) {
        stops.push_back(t->cover);
        stops.push_back(t->caption);
    }
    for (Control* c : layout.controls) {
        if (c->visible()) {
            stops.push_back(c);
        }
    }
    return stops;
}

// Hidden tiles count here too, unlike in the movement functions.
bool isTilePart(Form& form, const Control& control) {
    const KeyboardLayout layout = form.keyboardLayout();
    return std::any_of(layout.tiles.begin(), layout.tiles.end(), [&](const KeyboardTile& t) {
        return t.cover == &control || t.caption == &control;
    });
}

// Null means that the focus has nowhere to go, also when the only target would be the control it
// is already on.
Control* moveFocus(Form& form, Control* at, NavigationKey key) {
    if (key == NavigationKey::Next || key == NavigationKey::Previous) {
        const std::vector<Control*> stops = keyboardStops(form);
        if (stops.empty()) {
            return nullptr;
        }
        Control* to = stepInRing(stops, at, key == NavigationKey::Next);
        return to != at ? to : nullptr;
    }
    // Held in a local because tiles and stop point into it until the move is worked out.
    const KeyboardLayout layout = form.keyboardLayout();
    const std::vector<const KeyboardTile*> tiles = visibleTiles(layout);
    const std::optional<TileStop> stop = tileStop(tiles, at);
    if (!stop) {
        return nullptr;
    }
    Control* to = moveInGrid(tiles, *stop, key);
    return to != at ? to : nullptr;
}

bool pressesSomething(NavigationKey key) {
    return key == NavigationKey::Enter || key == NavigationKey::Space ||
           key == NavigationKey::Menu || key == NavigationKey::Help;
}

void focusStop(Form& form, Control& stop) {
    if (stop.windowed()) {
        stop.setFocus();
    } else {
        // Pictures and labels cannot hold the form's focus, so it is cleared; which tile part is
        // current is not recorded here, and the caller must remember it.
        form.focusControl(nullptr);
    }
}

bool pressKey(Form& form, Control* at, NavigationKey key) {
    const KeyboardLayout layout = form.keyboardLayout();
    // Help works wherever the focus is, even with no current control. It raises only the click, so
    // the focus stays put.
    if (key == NavigationKey::Help) {
        if (layout.help == nullptr || !layout.help->visible()) {
            return false;
        }
        layout.help->click();
        return true;
    }
    if (at == nullptr) {
        return false;
    }
    // The list of tiles is temporary, but the stop points into layout, which lives to the end of
    // the function.
    if (const std::optional<TileStop> stop = tileStop(visibleTiles(layout), at)) {
        if (key == NavigationKey::Enter || key == NavigationKey::Space) {
            clickWith(*at, buttons::Left);
            return true;
        }
        if (key == NavigationKey::Menu) {
            // The menu key sends the right button to the cover even when the caption is current.
            clickWith(*stop->tile->cover, buttons::Right);
            return true;
        }
        return false;
    }
    switch (at->kind()) {
    case ControlKind::CommandButton:
        if (key == NavigationKey::Enter || key == NavigationKey::Space) {
            clickWith(*at, buttons::Left);
            return true;
        }
        return false;
    // Enter acts as a double click on a list; Space returns false, which tells the caller the key
    // was not used.
    case ControlKind::ListBox:
        if (key == NavigationKey::Enter) {
            at->dblClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}

} // namespace tb
