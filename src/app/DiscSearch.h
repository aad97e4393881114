#pragma once

// Where the menu looks for a disc when the folder it is started in holds none: the folders the
// desktop mounts a user's removable media in, and the mounts its volume monitor lists. Folders
// are named as the system names them.

#include "system/FileSystem.h"

#include <string>
#include <string_view>
#include <vector>

namespace tb {

// A catalogue lies where the window looks for one: in the folder or in its DATA folder, its
// name in any case of letters.
bool holdsCatalogue(const FileSystem& fs, const std::string& folder);

// The folders a user's removable media are mounted in: /media/USER and /run/media/USER.
std::vector<std::string> removableMediaRoots(const std::string& user);
// The folders right inside each root, root by root, each root's sorted by name.
std::vector<std::string> foldersIn(const std::vector<std::string>& roots);
// The local folders among the mounts that `gio mount -l` lists.
std::vector<std::string> gioMountFolders(std::string_view listing);

// The candidates that hold a catalogue, in their order, each folder once.
std::vector<std::string> discsAmong(const FileSystem& fs,
                                    const std::vector<std::string>& candidates);

} // namespace tb
