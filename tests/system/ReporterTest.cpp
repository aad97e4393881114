#include "system/Reporter.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace tb {
namespace {

TEST(ReporterTest, ShortMessagesReachStandardErrorWhole) {
    std::ostringstream captured;
    std::streambuf* const old = std::cerr.rdbuf(captured.rdbuf());
    orStandardError({})("cannot read ROCK.BMP");
    std::cerr.rdbuf(old);
    EXPECT_EQ(captured.str(), "tunebank: cannot read ROCK.BMP\n");
}

TEST(ReporterTest, HugeMessagesAreCutAtACharacterBoundary) {
    // A path of megabytes, with a two-byte character across the cut.
    const std::string head = "no such file: ";
    const std::string message = head + std::string(MaxReportBytes - 1 - head.size(), 'a') +
                                "\xC3\xA9\\" + std::string(2'000'000, 'b');
    const std::string cut = shortenedReport(message);
    EXPECT_LE(cut.size(), MaxReportBytes + 3);
    EXPECT_EQ(cut.rfind(head + "aaa", 0), 0u);
    ASSERT_GT(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "\u2026");
    // What stands before the mark ends in whole characters only.
    const std::string kept = cut.substr(0, cut.size() - 3);
    EXPECT_EQ(kept.back(), 'a');
    EXPECT_EQ(kept.find('b'), std::string::npos);
}

} // namespace
} // namespace tb
