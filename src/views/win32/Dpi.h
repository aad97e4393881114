#pragma once

#include <windows.h>

namespace tb::win32 {

// Screens are measured at this many dots per inch when nothing else is known.
inline constexpr UINT BaseDpi = 96;

// The dots per inch of the monitor a window stands on. The calls that tell it per monitor came
// with Windows 10; before, every monitor has the system's.
UINT windowDpi(HWND window);

// Twips to device pixels at dpi, 1440 twips to the inch, rounded to the nearest (halves away
// from zero) and kept to a range a window can have.
int pixels(double twips, UINT dpi);
double twips(int pixels, UINT dpi);
// A rectangle in twips as device pixels: each edge value rounded on its own, sizes at least 0.
RECT pixelRect(double left, double top, double width, double height, UINT dpi);

// The outer rectangle of a window whose client area is client, for its styles at dpi.
RECT outerRect(SIZE client, DWORD style, DWORD exStyle, UINT dpi);
// The system's fonts and metrics for a monitor of dpi.
NONCLIENTMETRICSW nonClientMetrics(UINT dpi);
int systemMetric(int index, UINT dpi);

} // namespace tb::win32
