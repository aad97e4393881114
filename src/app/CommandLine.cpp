/*
 * Turns the arguments into one CommandLine and answers those that need no window. Parsing settles
 * help and version at once, otherwise keeps the first error or the single folder;
 * answerWithoutWindow then prints the matching text and gives an exit status, or nothing when the
 * menu is to run. The disk is not consulted here, so a folder that does not exist still parses.
 */
#include "CommandLine.h"

#include <ostream>

namespace tb {

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<std::string> folders;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "--help" || arg == "-h")) {
            // Returning at once drops an error found earlier, so "--bad --help" shows the help;
            // after "--" the same word is a folder.
            return {.action = CommandLine::Action::Help, .discDir = {}, .error = {}};
        } else if (options && arg == "--version") {
            return {.action = CommandLine::Action::Version, .discDir = {}, .error = {}};
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // The scan goes on after an error because a later --help still wins; the first unknown
            // option is the one named.
            if (line.error.empty()) {
                line.error = "unknown option " + arg;
            }
        } else {
            // A lone "-" lands here as a folder name, and so does an empty argument, which is
            // refused below.
            folders.push_back(arg);
        }
    }
    if (line.error.empty() && folders.size() > 1) {
        line.error = "takes one disc folder, not " + std::to_string(folders.size());
    }
    // Without this check an empty argument would reach discDir as a folder with no name instead of
    // giving a usage error.
    if (line.error.empty() && folders.size() == 1 && folders[0].empty()) {
        line.error = "the disc folder's name is empty";
    }
    if (!line.error.empty()) {
        line.action = CommandLine::Action::Usage;
        return line;
    }
    if (!folders.empty()) {
        line.discDir = folders[0];
    }
    return line;
}

std::string helpText() {
    return "Usage: tunebank [DISC_DIR]\n"
           "Opens the start menu of a music disc: the albums of the catalogue Tunebank.ini in\n"
           "DISC_DIR or its DATA folder. Without DISC_DIR the menu opens the folder it is\n"
           "started in; when that holds no catalogue, a mounted disc that does, or a window\n"
           "that asks for a disc folder.\n"
           "\n"
           "  --help     show this help and exit\n"
           "  --version  show the version and exit\n"
           "\n"
           "Mouse: a cover plays its album, a caption shows its songs (again: sorted, again:\n"
           "closed), a double click plays a song, the right button shows the album's notes.\n"
           "Keys: Tab, Shift+Tab and the arrows move between covers and captions, Enter or\n"
           "Space clicks, the menu key or Shift+F10 shows the notes, F1 the help page; in\n"
           "the song list the arrows choose a song and Enter plays it; Esc closes the list\n"
           "or the notes.\n";
}

std::string versionText() {
    return "tunebank " TUNEBANK_VERSION "\n";
}

std::string usageMessage(const std::string& error) {
    return "tunebank: " + error + "\nUsage: tunebank [DISC_DIR]  (tunebank --help for more)\n";
}

std::optional<int> answerWithoutWindow(const CommandLine& line, std::ostream& out,
                                       std::ostream& err) {
    switch (line.action) {
    case CommandLine::Action::Help:
        out << helpText();
        return 0;
    case CommandLine::Action::Version:
        out << versionText();
        return 0;
    case CommandLine::Action::Usage:
        err << usageMessage(line.error);
        return UsageExitStatus;
    case CommandLine::Action::Run:
        break;
    }
    // No value differs from status 0, which means that an answer was printed.
    return std::nullopt;
}

} // namespace tb
