// tunebank-script DISC_DIR [SCRIPT]: runs the menu window headless in DISC_DIR, feeds it the
// user events of SCRIPT (standard input when it is "-" or missing) and prints a JSON snapshot
// of the window for every "dump". Exit status 2 for a bad command line or a bad script line.
#include "ScriptRunner.h"
#include "app/frmMP3.h"
#include "system/HeaderPictureLoader.h"
#include "system/NativeFileSystem.h"
#include "system/ProgramArguments.h"
#include "system/RecordingLauncher.h"
#include "system/Utf8Path.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int BadUsage = 2;

int usage() {
    std::cerr << "usage: tunebank-script DISC_DIR [SCRIPT]\n"
                 "  runs the window in DISC_DIR with the events of SCRIPT (standard input when\n"
                 "  SCRIPT is \"-\" or missing) and prints one JSON snapshot for each \"dump\"\n";
    return BadUsage;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = tb::programArguments(argc, argv);
    if (args.size() < 2 || args.size() > 3) {
        return usage();
    }
    const std::string& disc = args[1];
    const std::string scriptName = args.size() == 3 ? args[2] : "-";
#ifdef _WIN32
    // Snapshots end their lines in LF on every system.
    ::_setmode(::_fileno(stdout), _O_BINARY);
#endif

    // Open the script before leaving the caller's directory, where a relative name points.
    std::ifstream file;
    std::istream* in = &std::cin;
    if (scriptName != "-") {
        file.open(tb::utf8Path(scriptName), std::ios::binary);
        if (!file) {
            std::cerr << "tunebank-script: cannot open script " << scriptName << '\n';
            return BadUsage;
        }
        in = &file;
    }
    std::error_code error;
    std::filesystem::current_path(tb::utf8Path(disc), error);
    if (error) {
        std::cerr << "tunebank-script: cannot change into " << disc << ": " << error.message()
                  << '\n';
        return BadUsage;
    }

    tb::NativeFileSystem fs;
    tb::RecordingLauncher launcher;
    tb::HeaderPictureLoader pictures(fs);
    const auto form = std::make_unique<tb::frmMP3>(fs, launcher, pictures);
    form->load();

    tb::script::ScriptRunner runner(*form, launcher, std::cout);
    const std::string shownName = scriptName == "-" ? "<stdin>" : scriptName;
    std::string line;
    for (long number = 1; std::getline(*in, line); ++number) {
        try {
            runner.run(line);
            // Each snapshot whole as soon as it is made, for a caller that answers it.
            std::cout.flush();
        } catch (const tb::script::ScriptError& e) {
            std::cerr << "tunebank-script: " << shownName << ":" << number << ": " << e.what()
                      << "\n    " << line << '\n';
            return BadUsage;
        }
    }
    return 0;
}
