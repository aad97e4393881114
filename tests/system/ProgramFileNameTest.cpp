/*
 * Checks which Windows paths count as programs, going by the file name alone. Each row of the
 * table becomes a test of its own that compares the function's answer with the expected one; no
 * file has to exist.
 */
#include "system/ProgramFileName.h"

#include <gtest/gtest.h>
#include <string>

namespace tb {
namespace {

struct NameCase {
    const char* name;
    const char* path;
    bool program;
};

class ProgramFileNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(ProgramFileNameTest, TellsProgramsFromThingsToPlay) {
    EXPECT_EQ(isWindowsProgramFileName(GetParam().path), GetParam().program) << GetParam().path;
}

// Only the last extension of the last path component decides, so my.exe.mp3 and a song inside a
// folder named setup.exe are no programs. Windows drops dots and blanks at the end of a name, so
// "setup.exe. " still means setup.exe.
INSTANTIATE_TEST_SUITE_P(
    Names, ProgramFileNameTest,
    testing::Values(NameCase{"song", "E:\\DATA\\ROCK\\01 Intro.mp3", false},
                    NameCase{"playlist", "E:\\DATA\\ROCK.M3U", false},
                    NameCase{"exe", "E:\\DATA\\setup.exe", true},
                    NameCase{"upper_case_exe", "E:\\DATA\\SETUP.EXE", true},
                    NameCase{"batch", "E:\\DATA\\run.bat", true},
                    NameCase{"shortcut", "E:\\DATA\\Track.lnk", true},
                    NameCase{"script", "E:\\DATA\\x.vbs", true},
                    NameCase{"trailing_dot_and_blank", "E:\\DATA\\setup.exe. ", true},
                    NameCase{"dot_in_folder_only", "E:\\setup.exe\\song", false},
                    NameCase{"no_extension", "E:\\DATA\\exe", false},
                    NameCase{"exe_inside_name", "E:\\DATA\\my.exe.mp3", false}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb
