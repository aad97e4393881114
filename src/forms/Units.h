#pragma once

namespace tb {

// The view draws at this many twips per device-independent pixel.
inline constexpr int TwipsPerPixel = 15;

} // namespace tb
