#pragma once

#include <windows.h>

namespace tb {

// A function of a system library, looked up when it is first needed; null when the library or
// the function is not there (a call that came with a later Windows). The program then does not
// load the library at start (shell32 alone takes Wine tens of milliseconds) and still starts
// on systems older than the function.
template <class F> F systemFunction(const wchar_t* library, const char* name) {
    HMODULE module = ::GetModuleHandleW(library);
    if (module == nullptr) {
        module = ::LoadLibraryExW(library, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    }
    const FARPROC f = module == nullptr ? nullptr : ::GetProcAddress(module, name);
    // Through void(*)(), the one cast between function types the compiler takes silently.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(f));
}

} // namespace tb
