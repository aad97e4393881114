/*
 * Checks that an argument quoted for a Windows command line would reach the child program
 * unchanged. Each row is tested twice: its quoted form must equal a literal, and the full command
 * line, taken apart by the local splitter, must give back the program and the argument. The
 * splitter has a test of its own against fixed examples, because a round trip shows nothing if the
 * splitter is wrong.
 */
#include "system/WindowsCommandLine.h"

#include "support/RowName.h"

#include <cstddef>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tb {
namespace {

using testing::PrintTo;

// Space and tab alone end a word; a line break would stay part of it.
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The C runtime's splitting as its documentation gives it, written apart from the quoting so
// that a round trip through both tests something. The first word is a path: quotes only group,
// and nothing escapes. Later words follow the backslash rules, and "" inside quotes is a quote.
std::vector<std::string> splitCommandLine(const std::string& line) {
    std::vector<std::string> args;
    std::size_t i = 0;
    std::string first;
    // The index is declared outside the loop, so the later words go on from where the program's
    // path stopped.
    for (bool quoted = false; i < line.size() && (quoted || !isBlank(line[i])); ++i) {
        if (line[i] == '"') {
            quoted = !quoted;
        } else {
            first += line[i];
        }
    }
    args.push_back(first);
    for (;;) {
        while (i < line.size() && isBlank(line[i])) {
            ++i;
        }
        if (i == line.size()) {
            return args;
        }
        std::string arg;
        for (bool quoted = false; i < line.size() && (quoted || !isBlank(line[i]));) {
            if (line[i] == '\\') {
                // Backslashes are counted as a whole run, since what they mean depends on the
                // character after the run.
                std::size_t n = 0;
                for (; i < line.size() && line[i] == '\\'; ++i) {
                    ++n;
                }
                // Before a quote each pair gives one backslash. Three and a quote give \" in the
                // argument; two and a quote give one backslash and leave the quote for the next
                // turn, where it switches the quoting.
                if (i < line.size() && line[i] == '"') {
                    arg.append(n / 2, '\\');
                    if (n % 2 == 1) {
                        arg += '"';
                        ++i;
                    }
                } else {
                    arg.append(n, '\\');
                }
            } else if (line[i] == '"') {
                // The step here and the shared one below pass both quotes, and the word stays
                // quoted.
                if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
                    arg += '"';
                    ++i;
                } else {
                    quoted = !quoted;
                }
                ++i;
            } else {
                arg += line[i++];
            }
        }
        // An empty word is kept, so "" on the line is an empty argument.
        args.push_back(arg);
    }
}

using Args = std::vector<std::string>;

TEST(WindowsCommandLineTest, ReferenceSplitterAgreesWithTheDocumentedExamples) {
    EXPECT_EQ(splitCommandLine(R"(p "abc" d e)"), (Args{"p", "abc", "d", "e"}));
    EXPECT_EQ(splitCommandLine(R"(p a\\b d"e f"g h)"), (Args{"p", R"(a\\b)", "de fg", "h"}));
    EXPECT_EQ(splitCommandLine(R"(p a\\\"b c d)"), (Args{"p", R"(a\"b)", "c", "d"}));
    EXPECT_EQ(splitCommandLine(R"(p a\\\\"b c" d e)"), (Args{"p", R"(a\\b c)", "d", "e"}));
    // After b the doubled quote gives one quote and the quoting stays on, so the blanks join the
    // word up to the end of the line.
    EXPECT_EQ(splitCommandLine(R"(p a"b"" c d)"), (Args{"p", R"(ab" c d)"}));
    // In the first word the backslash before the closing quote escapes nothing; by the rules for
    // later words it would swallow the quote.
    EXPECT_EQ(splitCommandLine(R"("C:\Program Files\a\" b)"),
              (Args{R"(C:\Program Files\a\)", "b"}));
}

struct QuoteCase {
    const char* name;
    const char* argument;
    const char* quoted;
};

class QuoteWindowsArgumentTest : public ::testing::TestWithParam<QuoteCase> {};

TEST_P(QuoteWindowsArgumentTest, TheChildGetsTheArgumentUnchanged) {
    // The path has blanks, so the round trip works only if the program is quoted too.
    const std::string program = R"(C:\Program Files\Winamp\winamp.exe)";
    EXPECT_EQ(quoteWindowsArgument(GetParam().argument), GetParam().quoted);
    EXPECT_EQ(splitCommandLine(windowsCommandLine(program, GetParam().argument)),
              (Args{program, GetParam().argument}));
}

INSTANTIATE_TEST_SUITE_P(
    Quoting, QuoteWindowsArgumentTest,
    ::testing::Values(
        QuoteCase{"Plain", R"(D:\ROCK.M3U)", R"("D:\ROCK.M3U")"}, QuoteCase{"Empty", "", R"("")"},
        QuoteCase{"Spaces", R"(D:\My Music\Rock 1.m3u)", R"("D:\My Music\Rock 1.m3u")"},
        QuoteCase{"Tab", "a\tb", "\"a\tb\""},
        QuoteCase{"EmbeddedQuotes", R"(My "Best".m3u)", R"("My \"Best\".m3u")"},
        QuoteCase{"OnlyAQuote", R"(")", R"("\"")"}, QuoteCase{"TwoQuotes", R"("")", R"("\"\"")"},
        QuoteCase{"TrailingBackslash", R"(D:\Music\)", R"("D:\Music\\")"},
        QuoteCase{"TrailingBackslashes", R"(a\\)", R"("a\\\\")"},
        QuoteCase{"OnlyBackslashes", R"(\\\)", R"("\\\\\\")"},
        QuoteCase{"BackslashBeforeQuote", R"(a\"b)", R"("a\\\"b")"},
        QuoteCase{"BackslashesBeforeQuote", R"(a\\"b)", R"("a\\\\\"b")"},
        QuoteCase{"BackslashesBeforeFinalQuote", R"(a\\")", R"("a\\\\\"")"},
        QuoteCase{"BackslashesInside", R"(\\server\share\a.m3u)", R"("\\server\share\a.m3u")"},
        QuoteCase{"CommandSubstitution", "$(touch pwned).m3u", R"("$(touch pwned).m3u")"},
        QuoteCase{"Semicolon", "a; del b", R"("a; del b")"},
        QuoteCase{"Ampersand", "Tom & Jerry.m3u", R"("Tom & Jerry.m3u")"},
        QuoteCase{"Pipe", "a | b", R"("a | b")"},
        QuoteCase{"Variable", "%PATH%.m3u", R"("%PATH%.m3u")"},
        QuoteCase{"QuoteThenBlankThenOption", R"(a" /x ")", R"("a\" /x \"")"},
        QuoteCase{"Utf8", "Caf\xC3\xA9.m3u", "\"Caf\xC3\xA9.m3u\""}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb
