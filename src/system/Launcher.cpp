/*
 * Joins two strings into one command line, quoting the second.
 */
#include "Launcher.h"

namespace tb {

std::string commandLineOf(const std::string& program, const std::string& argument) {
    return program + " \"" + argument + "\"";
}

} // namespace tb
