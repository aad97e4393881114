#pragma once

// What a program's man page and its --help say about its options, to hold the two together.

#include <set>
#include <string>

namespace tb::testing {

// Every option ("-h", "--out") that a text names.
std::set<std::string> optionsIn(const std::string& text);

// The options that the OPTIONS section of a man page (troff, "\-" for a dash) describes.
std::set<std::string> manPageOptions(const std::string& page);

} // namespace tb::testing
