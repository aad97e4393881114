/*
 * Turns the command line into a set of options, or into a help request or a message saying what is
 * wrong, and holds the usage text. Arguments are taken from left to right, each as a switch, a
 * source folder or an option with a value. Rules that involve several options, such as those of
 * in-place discs, are mostly tested after the last argument, so the order of arguments does not
 * matter to them. The options are handed over only when everything has passed, and no folder or
 * file is looked at here.
 */
#include "MakeOptions.h"

#include "layout/TileGeometry.h"

#include <charconv>
#include <functional>
#include <map>
#include <set>

namespace tb::make {

// The limits in this text are typed in by hand, while parseOptions() takes the column range from
// geometry. A change there has to be repeated here.
const char* const MakeUsage =
    "usage: tunebank-make [OPTIONS] SOURCE... --out DISC_DIR\n"
    "Makes a Tunebank disc in DISC_DIR from the music in the SOURCE folders: every folder of\n"
    "audio files is an album (disc folders such as CD1 and Disc 2 join theirs). It writes the\n"
    "catalogue, a cover, a playlist and notes for each album, copies the songs, a help page\n"
    "and autorun.sh, then checks the disc as tunebank-check does.\n"
    "Exit status 0: the disc is made and has no errors, 1: it has errors or a file could not\n"
    "be written, 2: bad usage, or input that could not be read (the rest is made).\n"
    "  --out DISC_DIR        where the disc is made (not inside a SOURCE)\n"
    "  --title TEXT          the window's title (default: the first SOURCE's folder name)\n"
    "  --columns N           tile columns, 2 to 16 (default: chosen for the number of albums)\n"
    "  --order KEY           album order: artist (then year, title; the default), year,\n"
    "                        title, or folder (as found in the sources)\n"
    "  --split               more than 24 albums: several discs DISC_DIR/1, /2, ... of up to\n"
    "                        24 albums each\n"
    "  --pick                more than 24 albums: the first 24 in the order; the others are\n"
    "                        named and left out\n"
    "  --data-at-top         the catalogue and the albums' files in DISC_DIR itself, not in\n"
    "                        DISC_DIR/DATA\n"
    "  --link                hard-link the songs instead of copying them\n"
    "  --in-place            the one SOURCE is the disc: songs stay where they are, the\n"
    "                        menu's files go beside them (--out may be left out)\n"
    "  --cover-size WxH      covers scaled to fit W x H pixels (default: a tile's 65x65)\n"
    "  --style LETTERS       style letters for every caption: B bold, I italic, 3 framed\n"
    "  --help-page FILE      the help page to use instead of the one written here\n"
    "  --background FILE     a picture for behind the tiles, written as BG_TBNK.BMP\n"
    "  --windows-program FILE  the menu's Windows program, copied as tunebank.exe, with an\n"
    "                        autorun.inf that starts it\n"
    "  --force               replace files the author changed since the last run\n"
    "  --dry-run             print the albums, base names and slot lines and what would be\n"
    "                        written; write nothing\n"
    "  --strict              warnings of the check count as errors for the exit status\n"
    "  --quiet               no progress, only problems\n"
    "  -h, --help            show this help and exit\n";

namespace {

// Accepts a string only if all of it is a decimal number that fits an int. "12px", an empty
// string, a leading space or plus sign and an overflowing number all give nullopt. A minus sign is
// accepted, so callers test the range themselves.
std::optional<int> number(const std::string& s) {
    int v = 0;
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (error != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return v;
}

} // namespace

ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    MakeOptions o;
    bool haveOut = false;
    // Leaves parsed.options unset, so a caller can tell failure by the missing options and the
    // message.
    const auto fail = [&](std::string message) {
        parsed.message = std::move(message);
        return parsed;
    };
    // The map points into o, so o must stay where it is while arguments are being read; it is
    // moved out only at the very end.
    const std::map<std::string, bool*> flags = {{"--data-at-top", &o.dataAtTop},
                                                {"--link", &o.link},
                                                {"--in-place", &o.inPlace},
                                                {"--force", &o.force},
                                                {"--dry-run", &o.dryRun},
                                                {"--strict", &o.strict},
                                                {"--quiet", &o.quiet}};
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string arg = arguments[i];
        std::optional<std::string> value;
        // Splits at the first equals sign only, so --title=A=B gives the value A=B. Arguments
        // without two leading dashes are left whole, so a folder name may contain an equals sign.
        if (arg.starts_with("--") && arg.find('=') != std::string::npos) {
            value = arg.substr(arg.find('=') + 1);
            arg = arg.substr(0, arg.find('='));
        }
        // Prefers the value joined by an equals sign, else takes the next argument and moves i
        // past it. That argument is taken whatever it looks like: after --title, the word --force
        // becomes the title.
        const auto takeValue = [&]() -> std::optional<std::string> {
            if (value) {
                return value;
            }
            if (i + 1 < arguments.size()) {
                return arguments[++i];
            }
            return std::nullopt;
        };
        if (arg == "-h" || arg == "--help") {
            // Help wins at once: later arguments are not read and the missing source or output is
            // not complained about. A mistake before it has already been reported.
            parsed.help = true;
            return parsed;
        }
        // A switch given with a value, such as --force=yes, does not match here and ends up as an
        // unknown option below.
        if (const auto flag = flags.find(arg); flag != flags.end() && !value) {
            *flag->second = true;
            continue;
        }
        if (arg == "--split" || arg == "--pick") {
            if (o.overflow != Overflow::Refuse) {
                return fail("--split and --pick exclude each other");
            }
            o.overflow = arg == "--split" ? Overflow::Split : Overflow::Pick;
            continue;
        }
        // Whatever does not start with a dash is a source, and so is a single dash on its own.
        if (!arg.starts_with("-") || arg == "-") {
            o.sources.emplace_back(arg);
            continue;
        }
        // Names are looked up before a value is taken, so a misspelt last option is reported as
        // unknown and not as lacking a value. A new option with a value needs an entry here as
        // well as a branch below.
        static const std::set<std::string> withValue = {
            "--out",   "--title",     "--columns",    "--order",          "--cover-size",
            "--style", "--help-page", "--background", "--windows-program"};
        if (!withValue.contains(arg)) {
            return fail("unknown option " + arg);
        }
        const auto v = takeValue();
        if (!v) {
            return fail(arg + " needs a value");
        }
        if (arg == "--out") {
            o.out = *v;
            // An empty value counts as not given, so it leads to the message about the missing
            // output folder, or to the source when the disc is made in place.
            haveOut = !v->empty();
        } else if (arg == "--title") {
            o.title = *v;
        } else if (arg == "--columns") {
            const auto n = number(*v);
            // The test for a missing number comes first, as *n may only be read when there is one.
            if (!n || *n < geometry::MinColumns || *n > geometry::MaxColumns) {
                return fail("--columns takes a number from " +
                            std::to_string(geometry::MinColumns) + " to " +
                            std::to_string(geometry::MaxColumns));
            }
            o.columns = *n;
        } else if (arg == "--order") {
            const std::map<std::string, AlbumOrder> orders = {{"artist", AlbumOrder::Artist},
                                                              {"year", AlbumOrder::Year},
                                                              {"title", AlbumOrder::Title},
                                                              {"folder", AlbumOrder::Folder}};
            const auto found = orders.find(*v);
            if (found == orders.end()) {
                return fail("--order takes artist, year, title or folder");
            }
            o.order = found->second;
        } else if (arg == "--cover-size") {
            const auto x = v->find('x');
            const auto w = number(v->substr(0, x));
            // Without an x the one number serves for both sides: substr(0, npos) is the whole
            // text, so 80 means 80 by 80. With 80x60 the parts are 80 and 60, and with 80x the
            // empty second part is no number and is refused.
            const auto h = x == std::string::npos ? w : number(v->substr(x + 1));
            if (!w || !h || *w < 1 || *h < 1 || *w > 1024 || *h > 1024) {
                return fail("--cover-size takes WIDTHxHEIGHT in pixels, each 1 to 1024");
            }
            o.coverWidth = *w;
            o.coverHeight = *h;
        } else if (arg == "--style") {
            for (const char c : *v) {
                // Each letter is tested before the value is stored. An empty value passes and
                // means no style letters.
                if (std::string("BbIi3").find(c) == std::string::npos) {
                    return fail("--style takes the letters B, I and 3");
                }
            }
            o.styles = *v;
            for (char& c : o.styles) {
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            }
        } else if (arg == "--help-page") {
            o.helpPage = *v;
        } else if (arg == "--background") {
            o.background = *v;
        } else if (arg == "--windows-program") {
            o.windowsProgram = *v;
        } else {
            // Reached only if a name stands in withValue but has no branch above.
            return fail("unknown option " + arg);
        }
    }
    // From here on the rules concern the whole command line, which is why they wait until the loop
    // has ended.
    if (o.sources.empty()) {
        return fail("no SOURCE folder given");
    }
    if (o.inPlace) {
        if (o.sources.size() != 1) {
            return fail("--in-place takes exactly one SOURCE, which is the disc");
        }
        if (o.link) {
            return fail("--in-place and --link exclude each other: the songs stay where they are");
        }
        // With --in-place the source doubles as the output folder unless one was named. A named
        // one is kept as given, and whether it is the same folder is tested later, when the paths
        // can be resolved on disk.
        if (!haveOut) {
            o.out = o.sources.front();
            haveOut = true;
        }
    }
    if (!haveOut) {
        return fail("no --out DISC_DIR given");
    }
    // Filling in the options is the mark of success, so it comes after the last test that can
    // fail.
    parsed.options = std::move(o);
    return parsed;
}

} // namespace tb::make
