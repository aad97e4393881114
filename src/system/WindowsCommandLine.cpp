#include "WindowsCommandLine.h"

#include <cstddef>

namespace tb {

std::string quoteWindowsArgument(const std::string& argument) {
    std::string out = "\"";
    std::size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            // Each backslash before a quote must be doubled, and the quote itself escaped.
            out.append(2 * backslashes + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        backslashes = 0;
        out += c;
    }
    // Before the closing quote they are doubled too, or it would read as a literal quote.
    out.append(2 * backslashes, '\\');
    out += '"';
    return out;
}

std::string windowsCommandLine(const std::string& program, const std::string& argument) {
    return "\"" + program + "\" " + quoteWindowsArgument(argument);
}

} // namespace tb
