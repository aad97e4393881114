#pragma once

#include <string>

namespace tb::check {

// Whether a disc path names an ordinary file exactly as written, without the lookup that
// ignores the case of letters. The menu finds either; only this one works everywhere.
bool isFileLetterForLetter(const std::string& discPath);

} // namespace tb::check
