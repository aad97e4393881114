#include "DiscFiles.h"

namespace tb {

std::string withTrailingBackslash(std::string dir) {
    if (dir.empty() || dir.back() != '\\') {
        dir += '\\';
    }
    return dir;
}

} // namespace tb
