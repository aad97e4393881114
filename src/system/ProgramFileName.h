#pragma once

#include <string_view>

namespace tb {

// Whether Windows' "open" runs a file of this name as a program rather than opening it with
// an application (.exe, .bat, .lnk, scripts and the like). A playlist line must not do that.
bool isWindowsProgramFileName(std::string_view path);

} // namespace tb
