// The Win32 view's suites: COM for the picture decoders and the common controls, as the
// program's start sets them up, before GoogleTest runs.
#include <gtest/gtest.h>
#include <windows.h>
// These need the types of windows.h before them.
#include <commctrl.h>
#include <objbase.h>

int main(int argc, char** argv) {
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    ::InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
