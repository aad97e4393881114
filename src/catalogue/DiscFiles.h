#pragma once

#include <string>

// Where the menu looks for its files on a disc. Paths are in the disc's own form (backslashes);
// the folder they are relative to is the start directory or its DATA folder.
namespace tb {

inline constexpr const char* CatalogueFileName = "Tunebank.ini";
// Where the catalogue and everything it names lie when the start directory has no catalogue.
inline constexpr const char* DataFolder = "DATA\\";
// The player, always under the start directory; the blank is part of the command line.
inline constexpr const char* PlayerPath = "winamp\\winamp.exe ";
// The page the "?" button shows, and the window's background picture.
inline constexpr const char* HelpFile = "HELP.RTF";
inline constexpr const char* BackgroundFile = "BG_TBNK.BMP";

// An album's notes lie beside its playlist, under the playlist's name with another extension:
// the RTF file when there is one, else the plain-text file.
inline constexpr const char* RichNotesExtension = ".RTF";
inline constexpr const char* PlainNotesExtension = ".TXT";
// A playlist's name without its extension (its last four characters), for its notes' names.
std::string notesBase(const std::string& playlist);

// A directory with the backslash appended that it lacks (a drive's root already has one).
std::string withTrailingBackslash(std::string dir);

} // namespace tb
