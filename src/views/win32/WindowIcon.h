#pragma once

#include <windows.h>

namespace tb::win32 {

// Gives the window the program's icon (resource TUNEBANK_ICON of the program file: a 32 x 32
// 16-colour image, with other sizes beside it) at the sizes the monitor asks for.
void setWindowIcon(HWND window, UINT dpi);

} // namespace tb::win32
