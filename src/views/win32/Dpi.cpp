/*
 * Converts between twips, 1440 to the inch, and pixels, and asks Windows for its measures at a
 * given dpi. The functions that take a dpi are looked up once, when calls first runs, and may be
 * null; each user tests for that and falls back to an older call. The fallbacks take no dpi, so
 * there the caller's dpi has no effect on frames, metrics and the message font.
 */
#include "Dpi.h"

#include "system/SystemFunction.h"

#include <algorithm>
#include <cmath>

namespace tb::win32 {
namespace {

// Looked up at run time, so that the program still starts on systems older than these calls.
template <class F> F user32(const char* name) {
    return systemFunction<F>(L"user32.dll", name);
}

using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
using GetSystemMetricsForDpiFn = int(WINAPI*)(int, UINT);

struct DpiCalls {
    GetDpiForWindowFn getDpiForWindow = user32<GetDpiForWindowFn>("GetDpiForWindow");
    AdjustWindowRectExForDpiFn adjustWindowRectExForDpi =
        user32<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    SystemParametersInfoForDpiFn systemParametersInfoForDpi =
        user32<SystemParametersInfoForDpiFn>("SystemParametersInfoForDpi");
    GetSystemMetricsForDpiFn getSystemMetricsForDpi =
        user32<GetSystemMetricsForDpiFn>("GetSystemMetricsForDpi");
};

const DpiCalls& calls() {
    static const DpiCalls c;
    return c;
}

UINT systemDpi() {
    const HDC screen = ::GetDC(nullptr);
    const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    // Never 0, as twips divides by the dpi it is given.
    return dpi > 0 ? static_cast<UINT>(dpi) : BaseDpi;
}

} // namespace

UINT windowDpi(HWND window) {
    if (calls().getDpiForWindow != nullptr && window != nullptr) {
        // The answer is 0 for a window that is not valid, and the screen's dpi then serves.
        if (const UINT dpi = calls().getDpiForWindow(window); dpi > 0) {
            return dpi;
        }
    }
    return systemDpi();
}

int pixels(double twips, UINT dpi) {
    // A NaN would pass through the clamp, and rounding it gives no defined number.
    if (!std::isfinite(twips)) {
        return 0;
    }
    constexpr double Limit = 1.0e6;
    // The limit keeps the result well inside an int: 1,000,000 twips at 96 dpi are 66,667 pixels.
    return static_cast<int>(std::lround(std::clamp(twips, -Limit, Limit) * dpi / 1440.0));
}

double twips(int pixels, UINT dpi) {
    return pixels * 1440.0 / dpi;
}

RECT pixelRect(double left, double top, double width, double height, UINT dpi) {
    const int x = pixels(left, dpi);
    const int y = pixels(top, dpi);
    // Sizes are rounded on their own, not taken from rounded edges, so controls of equal width
    // stay equal wherever they stand. A negative size gives an empty rectangle.
    return RECT{x, y, x + std::max(0, pixels(width, dpi)), y + std::max(0, pixels(height, dpi))};
}

RECT outerRect(SIZE client, DWORD style, DWORD exStyle, UINT dpi) {
    // The client area starts at 0, 0, so a frame makes left and top negative; the outer size is
    // right - left by bottom - top.
    RECT r{0, 0, client.cx, client.cy};
    if (calls().adjustWindowRectExForDpi != nullptr) {
        calls().adjustWindowRectExForDpi(&r, style, FALSE, exStyle, dpi);
    } else {
        ::AdjustWindowRectEx(&r, style, FALSE, exStyle);
    }
    return r;
}

NONCLIENTMETRICSW nonClientMetrics(UINT dpi) {
    NONCLIENTMETRICSW m{};
    m.cbSize = sizeof m;
    if (calls().systemParametersInfoForDpi == nullptr ||
        !calls().systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0, dpi)) {
        ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0);
    }
    return m;
}

int systemMetric(int index, UINT dpi) {
    if (calls().getSystemMetricsForDpi != nullptr) {
        return calls().getSystemMetricsForDpi(index, dpi);
    }
    return ::GetSystemMetrics(index);
}

} // namespace tb::win32
