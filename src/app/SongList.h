#pragma once

#include <string>
#include <vector>

namespace tb {

// What the list shows for a playlist line: the text after the first backslash, less its last
// four characters (the extension). Empty when fewer than four are there.
std::string songDisplayText(const std::string& line);

// Ascending by character code, upper case before lower, a prefix before the longer text.
void sortSongs(std::vector<std::string>& songs);

// The height of the list for n lines, in twips.
double songListHeight(long long n);

} // namespace tb
