/*
 * Completes directory paths and strips playlist extensions by string work alone.
 */
#include "DiscFiles.h"

#include "text/Text.h"

namespace tb {

std::string withTrailingBackslash(std::string dir) {
    if (dir.empty() || dir.back() != '\\') {
        dir += '\\';
    }
    return dir;
}

std::string notesBase(const std::string& playlist) {
    // ROCK.M3U has 8 characters, so the first 4, ROCK, remain.
    return text::left(playlist, static_cast<long long>(text::length(playlist)) - 4);
}

} // namespace tb
