/*
 * Collects option names from plain text with a regex, and from a man page by cutting out its
 * OPTIONS section and handing that to the same search.
 */
#include "ManPage.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace tb::testing {

std::set<std::string> optionsIn(const std::string& text) {
    std::set<std::string> options;
    // The character before the dash may be neither a word character nor a dash, so "read-only"
    // names no option.
    const std::regex option(R"((?:^|[^\w-])(--?[a-z][a-z-]*))");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
         it != std::sregex_iterator(); ++it) {
        options.insert((*it)[1].str());
    }
    return options;
}

std::set<std::string> manPageOptions(const std::string& page) {
    std::ifstream in(page, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string text = bytes.str();
    const auto start = text.find(".SH OPTIONS");
    if (start == std::string::npos) {
        return {};
    }
    text = text.substr(start);
    // With no later section, find gives npos and substr keeps the rest.
    text = text.substr(0, text.find("\n.SH ", 1));
    return optionsIn(std::regex_replace(text, std::regex(R"(\\-)"), "-"));
}

} // namespace tb::testing
