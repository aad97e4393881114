#pragma once

namespace tb::win32 {

// Takes the thread's window messages until the program is asked to quit (its window closed);
// the exit status that asked for it.
int runMessageLoop();

} // namespace tb::win32
