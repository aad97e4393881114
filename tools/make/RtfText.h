#pragma once

#include "Album.h"

#include <string>

namespace tb::make {

// Text as the body of an RTF file in code page 1252: "\", "{" and "}" escaped, a character of
// Windows-1252 as \'hh, every other as \uN with "?" for readers without Unicode.
std::string rtfText(const std::string& utf8);

// "3:07", or "1:02:03" from an hour on.
std::string duration(long long milliseconds);

// An album's notes: its title, artist, year and genre, the numbered songs with their
// durations (by disc when it has several) and the total time. Plain paragraphs, bold and one
// larger size only, so that every RTF reader shows them alike.
std::string notesRtf(const Album& album);

// The page behind the "?" button: how to use the menu.
std::string helpPageRtf(const std::string& discTitle);

} // namespace tb::make
