/*
 * Gives the start folder in the disc's form, dropping final slashes first but keeping a lone "/"
 * as the root.
 */
#include "DiscFileSystem.h"

#include <algorithm>

namespace tb::testing {

std::string DiscFileSystem::currentDirectory() const {
    std::string dir = start_;
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    std::replace(dir.begin(), dir.end(), '/', '\\');
    return dir;
}

} // namespace tb::testing
