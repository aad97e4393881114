#pragma once

namespace tb {
class Label;
class QtFormView;
} // namespace tb

namespace tb::check {

// Whether the view's widget for a caption label shows all of the caption: its font, size and
// frame, wrapped at words as the label draws it.
bool captionFits(const QtFormView& view, const Label& caption);

} // namespace tb::check
