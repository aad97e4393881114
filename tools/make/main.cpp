// tunebank-make: from a folder of music to a finished disc in one command.
#include "MakeDisc.h"
#include "MakeOptions.h"
#include "Output.h"
#include "check/CheckFolder.h"

#include <iostream>
#include <unistd.h>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const tb::make::ParsedOptions parsed = tb::make::parseOptions(arguments);
    if (parsed.help) {
        std::cout << tb::make::MakeUsage;
        return tb::make::MadeClean;
    }
    if (!parsed.options) {
        std::cerr << "tunebank-make: " << parsed.message << '\n' << tb::make::MakeUsage;
        return tb::make::BadUsageOrInput;
    }
    // The window's fonts measure the captions and check the disc, with no screen needed.
    const auto app = tb::check::offscreenApplication("tunebank-make", argv[0]);
    tb::make::removeTemporaryFileOnSignals();
    tb::make::Output output;
    return tb::make::makeDisc(*parsed.options, output, std::cout, std::cerr,
                              ::isatty(STDERR_FILENO) == 1);
}
