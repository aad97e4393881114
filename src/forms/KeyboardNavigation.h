#pragma once

// The keyboard beyond the engine's focus rules, the same in every view. Pictures and labels take
// no focus, so a form names its tiles (a picture and its caption, both clicked with the mouse)
// and the keyboard reaches them as stops of a ring: each visible tile's cover, then its caption,
// in grid order, then the form's windowed controls in the order the form gives. While a tile
// holds the keyboard, none of the form's controls has the engine's focus.
//
// A view turns its key events into NavigationKeys and hands them here, inside one engine event:
// moveFocus says where the keyboard goes, pressKey raises the engine events a key stands for,
// as the mouse would raise them.

#include <algorithm>
#include <vector>

namespace tb {

class Control;
class Form;

enum class NavigationKey {
    Next,     // Tab
    Previous, // Shift+Tab
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Enter,
    Space,
    Menu, // the menu key or Shift+F10
    Help, // F1
};

struct KeyboardTile {
    Control* cover = nullptr;
    Control* caption = nullptr;
    int row = 0;
    int column = 0;
};

struct KeyboardLayout {
    std::vector<KeyboardTile> tiles; // in grid order
    std::vector<Control*> controls;  // windowed controls, reached after the tiles
    Control* help = nullptr;         // what F1 clicks
};

// The stops that are visible now, in ring order.
std::vector<Control*> keyboardStops(Form& form);
// A cover or caption of one of the form's tiles.
bool isTilePart(Form& form, const Control& control);

// Where key moves the keyboard from the stop at (null when the keyboard is on no stop); null
// when it does not move it. Tab and Shift+Tab go round the ring; the arrows, Home and End move
// within the grid: across a row of covers or of captions, down from a cover to its caption and
// on to the nearest tile of the next row.
Control* moveFocus(Form& form, Control* at, NavigationKey key);

// The stop after at in a ring (before it, going back); the first (the last) when at is not in
// it. The ring must not be empty.
template <class T> T stepInRing(const std::vector<T>& ring, const T& at, bool forward) {
    const auto it = std::find(ring.begin(), ring.end(), at);
    if (it == ring.end()) {
        return forward ? ring.front() : ring.back();
    }
    const auto i = static_cast<std::size_t>(it - ring.begin());
    const std::size_t n = ring.size();
    return ring[forward ? (i + 1) % n : (i + n - 1) % n];
}

// Enter, Space, the menu key and F1 press something; the others move the keyboard.
bool pressesSomething(NavigationKey key);

// Gives the keyboard to a stop: a windowed control takes the engine's focus, a tile takes it
// from every control.
void focusStop(Form& form, Control& stop);

// Raises what key stands for at the stop at (null: on no stop) and says whether it stood for
// anything. Enter or Space on a tile is a left click on it, the menu key a right click on the
// tile's cover; Enter or Space clicks a button; Enter in a list box is its double click; F1
// clicks the form's help control wherever the keyboard is.
bool pressKey(Form& form, Control* at, NavigationKey key);

} // namespace tb
