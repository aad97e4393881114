// tunebank-check: tells a disc's author what the menu will make of the disc.
#include "CheckFolder.h"
#include "FindingReport.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace {

// The exit statuses that Usage promises to scripts. CouldNotLook also stands for wrong arguments
// and for a preview that cannot be written.
constexpr int Clean = 0;
constexpr int Problems = 1;
constexpr int CouldNotLook = 2;

const char* const Usage =
    "usage: tunebank-check [--strict] [--format text|json] [--preview FILE.png] DISC_DIR\n"
    "Lists what the menu would meet on the disc in DISC_DIR, one finding a line as\n"
    "FILE:LINE: LEVEL: MESSAGE. Levels: error (the menu shows the disc wrongly),\n"
    "warning (it works here but looks wrong or may fail elsewhere), note (worth knowing).\n"
    "Exit status 0: no errors, 1: errors, 2: the disc could not be looked at.\n"
    "  --strict            warnings count as errors for the exit status\n"
    "  --format json       the findings as a JSON array of objects with file, line\n"
    "                      (null for a whole file), level and message\n"
    "  --format text       one line a finding (the default)\n"
    "  --preview FILE.png  also draw the window as it opens, into FILE.png\n"
    "  -h, --help          show this help and exit\n";

struct Arguments {
    std::string disc;
    std::optional<std::string> preview;
    tb::check::Format format = tb::check::Format::Text;
    bool strict = false;
};

// The value of "--name VALUE" or "--name=VALUE" at argv[i], moving i past it.
std::optional<std::string> valueOf(const std::string& name, int argc, char** argv, int& i) {
    const std::string arg = argv[i];
    // A name that comes last has no value and matches neither form, so parse() ends up refusing it
    // as an unknown option.
    if (arg == name && i + 1 < argc) {
        return std::string(argv[++i]);
    }
    if (arg.starts_with(name + "=")) {
        // "--format=" gives an empty string, not nullopt, so the caller has to judge empty values
        // itself.
        return arg.substr(name.size() + 1);
    }
    return std::nullopt;
}

std::optional<Arguments> parse(int argc, char** argv) {
    Arguments args;
    bool haveDisc = false;
    for (int i = 1; i < argc; ++i) {
        // valueOf moves i only when it returns a value, so the branches below that use arg still
        // speak of the current argument. An option given twice keeps its last value.
        const std::string arg = argv[i];
        if (auto preview = valueOf("--preview", argc, argv, i)) {
            if (preview->empty()) {
                return std::nullopt;
            }
            args.preview = *preview;
        } else if (auto format = valueOf("--format", argc, argv, i)) {
            if (*format == "json") {
                args.format = tb::check::Format::Json;
            } else if (*format == "text") {
                args.format = tb::check::Format::Text;
            } else {
                return std::nullopt;
            }
        } else if (arg == "--strict") {
            args.strict = true;
        } else if (!haveDisc && !arg.starts_with("-")) {
            args.disc = arg;
            haveDisc = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveDisc) {
        return std::nullopt;
    }
    return args;
}

} // namespace

int main(int argc, char** argv) {
    // Help is given only when asked for alone. Next to other arguments, parse() refuses it and the
    // usage goes to standard error with status 2.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << Usage;
        return Clean;
    }
    const auto args = parse(argc, argv);
    if (!args) {
        std::cerr << Usage;
        return CouldNotLook;
    }
    struct stat st {};
    // Looked at before Qt is started, so a wrong path ends at once with a plain message. st is
    // read only when stat succeeded.
    const bool found = ::stat(args->disc.c_str(), &st) == 0;
    if (!found || !S_ISDIR(st.st_mode)) {
        std::cerr << "tunebank-check: cannot look into " << args->disc << ": "
                  << (found ? "not a folder" : std::strerror(errno)) << '\n';
        return CouldNotLook;
    }

    // Not used again by name, but it has to live until checkFolder is done, because the view
    // cannot exist without it.
    const auto app = tb::check::offscreenApplication("tunebank-check", argv[0]);
    const auto check = tb::check::checkFolder(args->disc, args->preview);
    if (check.outcome == tb::check::DiscCheck::Outcome::CouldNotLook) {
        std::cerr << "tunebank-check: " << check.failure << '\n';
        return CouldNotLook;
    }
    // Only the findings go to standard output; the count and the failures go to standard error, so
    // JSON sent to a file or another program stays whole.
    tb::check::printFindings(std::cout, check.findings, args->format);
    // previewSaved starts out true and turns false only when a preview was asked for, so
    // args->preview holds a value here. The findings are already printed, but the status tells of
    // the failed preview instead of them.
    if (!check.previewSaved) {
        std::cerr << "tunebank-check: cannot write the preview " << *args->preview << '\n';
        return CouldNotLook;
    }
    std::cerr << "tunebank-check: " << tb::check::countsOf(check.findings) << '\n';
    return tb::check::fails(check.findings, args->strict) ? Problems : Clean;
}
