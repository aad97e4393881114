#pragma once

// A small music library made at test time, and tunebank-make run on it.

#include "MusicFiles.h"
#include "support/TempDir.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace tb::testing {

// Four albums below Music/, in the order tunebank-make puts them (by artist):
//  0 "Aurora Fields" by Élodie, three FLAC songs, a red front cover embedded in the first;
//  1 "Night Music" by Moon, Ogg Vorbis in the disc folders CD1 and CD2, a green cover
//    embedded in the first;
//  2 "Harbour Lights" by Zed, two MP3 songs, a blue cover.jpg beside them;
//  3 untagged WAV files in a folder whose name FAT refuses, "日本語 <é>:ü?".
void writeLibrary(const TempDir& dir);

extern const char* const JapaneseFolder;

// tunebank-make with these arguments.
ProgramRun make(const std::vector<std::string>& arguments);
ProgramRun check(const std::filesystem::path& disc);

// Every file and folder below dir: its bytes, inode and time of change, to compare runs by.
using Tree = std::map<std::string, std::string>;
Tree treeOf(const std::filesystem::path& dir);

std::string fileText(const std::filesystem::path& file);

// The catalogue's slot lines' base names, in order.
std::vector<std::string> baseNamesOf(const std::filesystem::path& catalogue);

} // namespace tb::testing
