#include "NativeFileSystem.h"
#include "WindowsText.h"

#include <algorithm>
#include <vector>
#include <windows.h>

namespace tb {

// Windows names files as the disc does and ignores case by itself.
std::string NativeFileSystem::mappedPath(const std::string& path) {
    return path;
}

std::string NativeFileSystem::currentDirectory() const {
    const DWORD n = ::GetCurrentDirectoryW(0, nullptr);
    std::wstring dir(n, L'\0');
    const DWORD got = ::GetCurrentDirectoryW(n, dir.data());
    dir.resize(got);
    return fromWide(dir);
}

std::string NativeFileSystem::nativePath(const std::string& path) const {
    return path;
}

bool NativeFileSystem::isFile(const std::string& path) const {
    const DWORD attributes = ::GetFileAttributesW(toWide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::optional<FileBytes> NativeFileSystem::read(const std::string& path, std::size_t limit) const {
    HANDLE h = ::CreateFileW(toWide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        return std::nullopt;
    }
    struct Closer {
        HANDLE h;
        ~Closer() { ::CloseHandle(h); }
    } closer{h};
    if (::GetFileType(h) != FILE_TYPE_DISK) {
        return std::nullopt;
    }
    FileBytes result;
    std::vector<char> chunk(65536);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(h, chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        const std::size_t room = limit - result.bytes.size();
        if (got > room) {
            result.bytes.append(chunk.data(), room);
            result.truncated = true;
            break;
        }
        result.bytes.append(chunk.data(), got);
    }
    return result;
}

} // namespace tb
