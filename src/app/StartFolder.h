#pragma once

// Where the program starts: the folder the command line names, a mounted disc when the folder
// it is started in holds none, or the folder the user chooses in the window.

#include "system/FileSystem.h"
#include "system/Reporter.h"

#include <string>

class QWidget;

namespace tb {

// Makes the folder the current directory, as if the program had been started there; false,
// with the reason reported, when it is no folder or cannot be entered.
bool enterFolder(const std::string& folder, const Reporter& report);

// Enters the first mounted disc that holds a catalogue, saying so when there are several;
// false when there is none.
bool enterMountedDisc(const FileSystem& fs, const Reporter& report);

// Asks for a disc folder over the window, starting where removable media are mounted; empty
// when the user cancels.
std::string chooseDiscFolder(QWidget& window);

} // namespace tb
