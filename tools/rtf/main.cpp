// tunebank-rtf: shows what the RTF reader finds in a file, as text or as runs (see usage()).
#include "richtext/DocumentDump.h"
#include "richtext/RtfReader.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

void usage(std::FILE* out) {
    std::fputs("usage: tunebank-rtf --text FILE | --runs FILE\n"
               "  --text  the text read: a line feed after each paragraph, a table row on one\n"
               "          line with a tab between its cells\n"
               "  --runs  one JSON object a paragraph: its alignment and its runs of text with\n"
               "          bold, italic, underline, strike, size (points), font, color and\n"
               "          background (\"#RRGGBB\" or null)\n",
               out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        usage(stderr);
        return 2;
    }
    const std::string_view mode = argv[1];
    if (mode != "--text" && mode != "--runs") {
        usage(stderr);
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "tunebank-rtf: cannot read %s\n", argv[2]);
        return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::fprintf(stderr, "tunebank-rtf: cannot read %s\n", argv[2]);
        return 1;
    }
    const auto document = tb::rtf::RtfReader::read(bytes);
    const std::string out =
        mode == "--text" ? tb::rtf::dumpText(document) : tb::rtf::dumpRuns(document);
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::ferror(stdout) ? 1 : 0;
}
