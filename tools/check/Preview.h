#pragma once

#include <string>

namespace tb {
class QtFormView;
} // namespace tb

namespace tb::check {

// Draws the window as it stands into a PNG file; false when the file cannot be written.
bool savePreview(QtFormView& view, const std::string& path);

} // namespace tb::check
