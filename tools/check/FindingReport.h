#pragma once

#include "Finding.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace tb::check {

enum class Format { Text, Json };

// Text: one line each, "FILE:LINE: LEVEL: MESSAGE" (no LINE for a whole file), as compilers
// write theirs. Json: one array of objects with file, line (null for a whole file), level and
// message, one object a line.
void printFindings(std::ostream& out, const std::vector<Finding>& findings, Format format);

// "2 errors, 1 warning, 19 notes", leaving out the levels that do not occur; "no problems
// found" when there are none.
std::string countsOf(const std::vector<Finding>& findings);

// Whether the findings should stop a build: errors always, warnings too when strict.
bool fails(const std::vector<Finding>& findings, bool strict);

} // namespace tb::check
