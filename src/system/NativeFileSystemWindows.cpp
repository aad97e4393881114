#include "NativeFileSystem.h"
#include "WindowsText.h"

#include <algorithm>
#include <array>
#include <cwctype>
#include <string_view>
#include <windows.h>

namespace tb {
namespace {

// Windows opens these names as devices in whatever folder they are named: a playlist called
// CON would read the console and never end. No disc file can carry such a name.
bool namesDevice(std::wstring_view path) {
    const std::size_t slash = path.find_last_of(L"\\/:");
    std::wstring_view name = slash == std::wstring_view::npos ? path : path.substr(slash + 1);
    name = name.substr(0, name.find(L'.'));
    while (!name.empty() && name.back() == L' ') {
        name.remove_suffix(1);
    }
    std::wstring upper(name);
    for (wchar_t& c : upper) {
        c = static_cast<wchar_t>(std::towupper(c));
    }
    static constexpr std::array<std::wstring_view, 6> plain = {L"CON", L"PRN",    L"AUX",
                                                               L"NUL", L"CONIN$", L"CONOUT$"};
    if (std::find(plain.begin(), plain.end(), upper) != plain.end()) {
        return true;
    }
    // COM1 to COM9 and LPT1 to LPT9, and the superscript digits that Windows takes as well.
    if (upper.size() == 4 && (upper.starts_with(L"COM") || upper.starts_with(L"LPT"))) {
        const wchar_t d = upper[3];
        return (d >= L'0' && d <= L'9') || d == L'\u00B9' || d == L'\u00B2' || d == L'\u00B3';
    }
    return false;
}

// The path as the wide calls take it, or nothing when it cannot name an ordinary file: a NUL
// would end it early (naming some other file) and a device is no file. A path too long for
// the classic calls is made absolute and given the prefix that lifts their limit.
std::optional<std::wstring> systemPath(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) {
        return std::nullopt;
    }
    std::wstring wide = toWide(path);
    if (namesDevice(wide)) {
        return std::nullopt;
    }
    constexpr std::size_t ClassicLimit = MAX_PATH - 1;
    if (wide.size() < ClassicLimit || wide.starts_with(L"\\\\?\\")) {
        return wide;
    }
    const DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) {
        return std::nullopt;
    }
    std::wstring full(n, L'\0');
    full.resize(::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr));
    if (full.starts_with(L"\\\\.\\")) {
        return std::nullopt;
    }
    if (full.starts_with(L"\\\\")) {
        return L"\\\\?\\UNC\\" + full.substr(2);
    }
    return L"\\\\?\\" + full;
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE h_;
};

// An ordinary file, opened through any link to it; folders do not open this way. Others may
// read, write or delete it meanwhile, as a player that has the playlist open does.
HANDLE openFile(const std::string& path, DWORD access) {
    const auto wide = systemPath(path);
    if (!wide) {
        return INVALID_HANDLE_VALUE;
    }
    const HANDLE h =
        ::CreateFileW(wide->c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (h != INVALID_HANDLE_VALUE && ::GetFileType(h) != FILE_TYPE_DISK) {
        ::CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

} // namespace

// Windows names files as the disc does and ignores case by itself.
std::string NativeFileSystem::mappedPath(const std::string& path) {
    return path;
}

std::string NativeFileSystem::currentDirectory() const {
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(n, L'\0');
    const DWORD got = n == 0 ? 0 : ::GetCurrentDirectoryW(n, dir.data());
    if (got == 0 || got >= n) {
        // A folder that cannot be named: its relative name, so that nothing is looked up in
        // some other folder.
        return ".";
    }
    dir.resize(got);
    return fromWide(dir);
}

std::string NativeFileSystem::nativePath(const std::string& path) const {
    // Each name in the case of letters the disc holds it in, when the file is there: Windows
    // finds ROCK.M3U for rock.m3u, but a message names the file as a person sees it.
    const auto wide = systemPath(path);
    if (!wide) {
        return path;
    }
    const DWORD n = ::GetLongPathNameW(wide->c_str(), nullptr, 0);
    std::wstring named(n, L'\0');
    const DWORD got = n == 0 ? 0 : ::GetLongPathNameW(wide->c_str(), named.data(), n);
    if (got == 0 || got >= n) {
        return path;
    }
    named.resize(got);
    // Without the prefix that lifted the length limit, when the disc's path had none.
    if (!path.starts_with("\\\\?\\")) {
        if (named.starts_with(L"\\\\?\\UNC\\")) {
            named = L"\\\\" + named.substr(8);
        } else if (named.starts_with(L"\\\\?\\")) {
            named.erase(0, 4);
        }
    }
    return fromWide(named);
}

bool NativeFileSystem::isFile(const std::string& path) const {
    const Handle h(openFile(path, 0));
    BY_HANDLE_FILE_INFORMATION info{};
    return h.valid() && ::GetFileInformationByHandle(h.get(), &info) &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<FileBytes> NativeFileSystem::read(const std::string& path, std::size_t limit) const {
    const Handle h(openFile(path, GENERIC_READ));
    if (!h.valid()) {
        return std::nullopt;
    }
    FileBytes result;
    LARGE_INTEGER size{};
    if (::GetFileSizeEx(h.get(), &size) && size.QuadPart > 0) {
        result.bytes.reserve(std::min(static_cast<std::size_t>(size.QuadPart), limit));
    }
    // One byte past the limit tells whether the file was cut.
    std::array<char, 65536> chunk{};
    for (;;) {
        const std::size_t left = limit - result.bytes.size();
        const std::size_t room = left < chunk.size() ? left + 1 : chunk.size();
        DWORD got = 0;
        if (!::ReadFile(h.get(), chunk.data(), static_cast<DWORD>(room), &got, nullptr)) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        const std::size_t keep = std::min<std::size_t>(got, limit - result.bytes.size());
        result.bytes.append(chunk.data(), keep);
        if (keep < got) {
            result.truncated = true;
            break;
        }
    }
    return result;
}

} // namespace tb
