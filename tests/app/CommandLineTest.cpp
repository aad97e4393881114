/*
 * Runs parseCommandLine over a table of argument lists and compares the action, the disc folder
 * and the presence of an error text with what each row expects. The rows hold the arguments
 * without the program name. A separate test looks for fixed pieces in the help, version and usage
 * texts.
 */
#include "app/CommandLine.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

using Action = CommandLine::Action;

struct Row {
    const char* name;
    std::vector<std::string> args;
    Action action;
    // Empty when no folder results, which the rows also expect for help, version and usage errors.
    std::optional<std::string> discDir;
};
using testing::PrintTo;

class CommandLineTest : public ::testing::TestWithParam<Row> {};

TEST_P(CommandLineTest, ParsesAsTheUsageSays) {
    const Row& row = GetParam();
    const CommandLine line = parseCommandLine(row.args);
    EXPECT_EQ(line.action, row.action);
    EXPECT_EQ(line.discDir, row.discDir);
    // A usage error always says what is wrong; nothing else carries an error.
    EXPECT_EQ(line.error.empty(), row.action != Action::Usage) << line.error;
}

// Two folders are a usage error, yet a --help after them still gives help. After "--" the same
// word is taken as a folder, so the order of the arguments matters. The row names become test
// names, so they must be unique and hold letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    ::testing::Values(Row{"Nothing", {}, Action::Run, std::nullopt},
                      Row{"OneFolder", {"/media/anna/DISC"}, Action::Run, "/media/anna/DISC"},
                      Row{"RelativeFolder", {"DISC"}, Action::Run, "DISC"},
                      Row{"Help", {"--help"}, Action::Help, std::nullopt},
                      Row{"ShortHelp", {"-h"}, Action::Help, std::nullopt},
                      Row{"Version", {"--version"}, Action::Version, std::nullopt},
                      Row{"HelpWinsOverAnError", {"a", "b", "--help"}, Action::Help, std::nullopt},
                      Row{"TwoFolders", {"a", "b"}, Action::Usage, std::nullopt},
                      Row{"UnknownOption", {"--play"}, Action::Usage, std::nullopt},
                      Row{"ToolkitOption", {"-platform", "offscreen"}, Action::Usage, std::nullopt},
                      Row{"EmptyName", {""}, Action::Usage, std::nullopt},
                      Row{"DashesEndTheOptions", {"--", "-x"}, Action::Run, "-x"},
                      Row{"HelpAfterDashesIsAFolder", {"--", "--help"}, Action::Run, "--help"},
                      Row{"DashAloneIsAFolder", {"-"}, Action::Run, "-"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CommandLineTexts, HelpNamesTheUsageAndEveryOption) {
    const std::string help = helpText();
    for (const char* part : {"Usage: tunebank [DISC_DIR]", "--help", "--version", "F1"}) {
        EXPECT_NE(help.find(part), std::string::npos) << part;
    }
    // Searching backwards from position 0 can match only at the start, so this is a prefix check.
    EXPECT_EQ(versionText().rfind("tunebank ", 0), 0u);
    EXPECT_NE(usageMessage("unknown option -x").find("unknown option -x"), std::string::npos);
}

} // namespace
} // namespace tb
