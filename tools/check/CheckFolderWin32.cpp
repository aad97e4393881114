// The checker on Windows: the real window on the headless engine, its pictures through the
// Win32 view's loader and its captions measured in the Win32 view's font, without a window.
#include "CheckFolder.h"
#include "system/NativeFileSystem.h"
#include "system/Utf8Path.h"
#include "system/WindowsText.h"
#include "views/win32/CaptionFont.h"
#include "views/win32/CaptionLayout.h"
#include "views/win32/Dpi.h"
#include "views/win32/WicPictureLoader.h"

#include <filesystem>
#include <objbase.h>

namespace tb::check {
namespace {

// The native files, with folder as the current directory of the menu that looks at them.
class StartedIn : public NativeFileSystem {
public:
    explicit StartedIn(const std::string& folder) {
        std::error_code ec;
        const std::u8string path = std::filesystem::absolute(utf8Path(folder), ec)
                                       .lexically_normal()
                                       .make_preferred()
                                       .u8string();
        start_.assign(path.begin(), path.end());
        // A drive's root keeps its backslash, as the system names it.
        while (start_.size() > 3 && start_.ends_with('\\')) {
            start_.pop_back();
        }
    }
    std::string currentDirectory() const override { return start_; }

private:
    std::string start_;
};

} // namespace

FolderCheck checkFolder(const std::string& folder, const std::optional<std::string>& previewPng) {
    StartedIn fs(folder);
    // What it withholds is listed with the findings.
    WicPictureLoader pictures(fs, [](const std::string&) {});
    win32::Fonts fonts;
    fonts.make(win32::BaseDpi);
    DiscCheck check(fs, pictures, [&fonts](const Label& caption) {
        return win32::captionFits(caption, fonts, win32::BaseDpi);
    });
    FolderCheck result;
    result.outcome = check.run();
    result.failure = check.failure();
    result.findings = check.findings();
    result.previewSaved = !previewPng;
    return result;
}

std::shared_ptr<void> checkingSetUp(const char*, char*) {
    const bool com = SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    return std::shared_ptr<void>(nullptr, [com](void*) {
        if (com) {
            ::CoUninitialize();
        }
    });
}

} // namespace tb::check
