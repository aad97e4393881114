#pragma once

#include <cstdio>
#include <windows.h>

namespace tb::bench {

// Says when the window painted for the first time, as seconds since 1970 on the system's clock
// (the one clock a program under Wine and the script that started it share), and ends the
// message loop: the paint has reached the screen by then. The probe and the reference both
// use this, so they stop at the same point.
inline void firstPaintQuit() {
    static bool quitting = false;
    if (quitting) {
        return;
    }
    quitting = true;
    // The precise clock came with Windows 8.
    using Clock = void(WINAPI*)(LPFILETIME);
    const FARPROC precise =
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "GetSystemTimePreciseAsFileTime");
    const auto now = [precise] {
        FILETIME t{};
        if (precise != nullptr) {
            reinterpret_cast<Clock>(reinterpret_cast<void (*)()>(precise))(&t);
        } else {
            ::GetSystemTimeAsFileTime(&t);
        }
        return t;
    }();
    const ULONGLONG ticks = (static_cast<ULONGLONG>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    // 100 ns ticks since 1601.
    constexpr ULONGLONG From1601To1970 = 116444736000000000ull;
    std::printf("first-paint-epoch %.7f\n", static_cast<double>(ticks - From1601To1970) / 1e7);
    std::fflush(stdout);
    ::PostQuitMessage(0);
}

} // namespace tb::bench
