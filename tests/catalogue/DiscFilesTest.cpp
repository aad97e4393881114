/*
 * Checks that withTrailingBackslash leaves a path that already ends in a backslash alone, so a
 * root is not doubled.
 */
#include "catalogue/DiscFiles.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(DiscFilesTest, BackslashAppendedOnlyWhenMissing) {
    EXPECT_EQ(withTrailingBackslash("C:\\MUSIC"), "C:\\MUSIC\\");
    EXPECT_EQ(withTrailingBackslash("E:\\"), "E:\\");
    EXPECT_EQ(withTrailingBackslash("\\media\\disc"), "\\media\\disc\\");
    EXPECT_EQ(withTrailingBackslash("\\"), "\\");
}

} // namespace
} // namespace tb
