#include "ExactName.h"

#include "system/NativeFileSystem.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace tb::check {

bool isFileLetterForLetter(const std::string& discPath) {
#ifdef _WIN32
    // Windows names an existing file in the case the disc holds it.
    const NativeFileSystem files;
    return files.isFile(discPath) && files.nativePath(discPath) == discPath;
#else
    struct stat st {};
    const std::string native = NativeFileSystem::mappedPath(discPath);
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
#endif
}

} // namespace tb::check
