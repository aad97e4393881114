#pragma once

#include <string>
#include <string_view>

namespace tb::check {

// Error: the menu shows the disc wrongly or not at all. Warning: it works here but looks
// wrong, or may fail on another system or with another reader. Note: worth knowing, nothing
// is wrong (notes are optional, for instance).
enum class Level { Error, Warning, Note };

std::string_view levelName(Level level);

// One thing an author can fix or may want to know, pinned to the file and line that cause it
// (line 0: the whole file).
struct Finding {
    std::string file;
    int line = 0;
    Level level = Level::Error;
    std::string message;
};

} // namespace tb::check
