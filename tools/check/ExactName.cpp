#include "ExactName.h"

#include "system/NativeFileSystem.h"

#include <sys/stat.h>

namespace tb::check {

bool isFileLetterForLetter(const std::string& discPath) {
    struct stat st {};
    const std::string native = NativeFileSystem::mappedPath(discPath);
    return ::stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace tb::check
