#pragma once

namespace tb {

// Tells Qt's accessibility what the view's widgets are, for screen readers: the form's window
// is a window, a tile's cover and caption are buttons that can be pressed (and whose menu
// action shows the album's notes), another label is text. The list, the box, the
// button and the text box keep Qt's own. Installed once; idempotent.
void installAccessibleControls();

} // namespace tb
