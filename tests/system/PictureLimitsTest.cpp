// What every view refuses or withholds before it decodes a picture's pixels.
#include "support/JpegFile.h"
#include "support/MemoryFileSystem.h"
#include "support/RowName.h"
#include "system/HeaderPictureLoader.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tb {
namespace {

using namespace std::string_literals;
using testing::PrintTo;
using testing::progressiveJpeg;

// bytes is a std::string because the pictures contain zero bytes, at which a plain C string would
// end. name becomes part of the test's name, so it may hold no blanks.
struct ScanCase {
    const char* name;
    std::string bytes;
    int scans;
};

class JpegScans : public ::testing::TestWithParam<ScanCase> {};

TEST_P(JpegScans, AreCountedInOnePassOverTheSegments) {
    EXPECT_EQ(jpegScanCount(GetParam().bytes), GetParam().scans);
}

// The first two bytes are the marker that starts a JPEG. Putting the segment right behind them
// leaves the segments that follow whole, with their lengths still right.
std::string withSegmentBeforeTheScans(const std::string& jpeg, const std::string& segment) {
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

const std::string ordinary = progressiveJpeg(64, 48, 10);

// In ScanMarkerInsideASegment the length 6 covers its own two bytes and the four after them, so
// both FF DA pairs are skipped with the segment and the count stays 10, not 12. NothingAfterTheEnd
// appends a second picture's scans behind the end marker, where they do not count.
// CutInsideASegmentHeader keeps four bytes: the start marker and another marker without its
// length.
INSTANTIATE_TEST_SUITE_P(
    Pictures, JpegScans,
    ::testing::Values(
        ScanCase{"Progressive", ordinary, 10}, ScanCase{"OneScan", progressiveJpeg(64, 48, 1), 1},
        ScanCase{"ThousandsOfEmptyScans", progressiveJpeg(64, 48, 5000), 5000},
        // A thumbnail's scan inside an application segment is not one of the picture's.
        ScanCase{"ScanMarkerInsideASegment",
                 withSegmentBeforeTheScans(ordinary, "\xFF\xE1\x00\x06\xFF\xDA\xFF\xDA"s), 10},
        // 0xFF in the data is stuffed, a restart marker has no length: neither starts a scan.
        ScanCase{"StuffedBytesAndRestartsInTheData",
                 ordinary.substr(0, ordinary.size() - 2) + "\x12\xFF\x00\xDA\xFF\xD0\xDA\x34" +
                     ordinary.substr(ordinary.size() - 2),
                 10},
        ScanCase{"NothingAfterTheEnd", ordinary + ordinary.substr(2), 10},
        ScanCase{"CutInsideASegmentHeader", ordinary.substr(0, 4), 0},
        ScanCase{"NotAJpeg", "\x89PNG\r\n\x1a\n\xFF\xDA\x00\x08"s, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PixelBudget, WithholdsWhatDoesNotFitInWhatIsLeft) {
    // The budget has room for three pictures of 100 x 100. Asking spends nothing, only take does:
    // 100 x 200 costs two of the three, so a second one no longer fits, but one of 100 x 100 does.
    PixelBudget budget(3 * PixelBudget::bytesOf({100, 100}));
    EXPECT_EQ(withholding("", {100, 200}, budget), "");
    budget.take({100, 200});
    const std::string why = withholding("", {100, 200}, budget);
    EXPECT_NE(why.find("100 x 200 pixels"), std::string::npos) << why;
    // A smaller picture after it still fits.
    EXPECT_EQ(withholding("", {100, 100}, budget), "");
}

TEST(PixelBudget, TooManyScansAreWithheldWhateverTheBudget) {
    const PixelBudget budget(PictureLimits::WindowBudget);
    EXPECT_EQ(withholding(ordinary, {64, 48}, budget), "");
    // The limit is inclusive: exactly this many scans pass, and one more is withheld although 64 x
    // 48 pixels hardly touch the budget.
    const int most = PictureLimits::MaxJpegScans;
    EXPECT_EQ(withholding(progressiveJpeg(64, 48, most), {64, 48}, budget), "");
    const std::string why = withholding(progressiveJpeg(64, 48, most + 1), {64, 48}, budget);
    EXPECT_NE(why.find("a JPEG of " + std::to_string(most + 1) + " scans"), std::string::npos)
        << why;
}

// The window's pictures together: a background and 24 covers nearly the size of the largest
// picture any view decodes, and a JPEG of too many scans.
TEST(HeaderPictureLoader, WithholdsPicturesPastTheWindowsBudget) {
    MemoryFileSystem fs;
    // Sizes in a GIF header are little-endian: 00 40 is 0x4000 = 16384 and D0 07 is 0x07D0 = 2000.
    // At four bytes a pixel that makes 131,072,000 bytes, or 125 MB. No pixel data follows, so the
    // header alone has to do.
    const std::string huge = "GIF89a\x00\x40\xD0\x07"s; // 16384 x 2000
    fs.addFile("C:\\DISC\\HUGE.BMP", huge);
    fs.addFile("C:\\DISC\\SMALL.BMP", "GIF89a\x20\x00\x10\x00"s);
    fs.addFile("C:\\DISC\\SCANS.BMP", progressiveJpeg(64, 48, 1000));
    std::vector<std::string> reports;
    HeaderPictureLoader loader(fs, [&](const std::string& m) { reports.push_back(m); });

    const PicturePtr scans = loader.load("C:\\DISC\\SCANS.BMP");
    ASSERT_NE(scans, nullptr);
    EXPECT_EQ(scans->widthPixels(), 64);
    EXPECT_NE(scans->withheld().find("1000 scans"), std::string::npos) << scans->withheld();
    int shown = 0;
    // Each load of the same file is charged anew, and letting go of the returned picture at the
    // end of a round gives nothing back.
    for (int i = 0; i < 25; ++i) {
        const PicturePtr p = loader.load("C:\\DISC\\HUGE.BMP");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->widthPixels(), 16384) << "withheld, it keeps the size its header gives";
        EXPECT_EQ(p->heightPixels(), 2000);
        shown += p->withheld().empty() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2) << "two such pictures take 250 of the 256 MB";
    const PicturePtr small = loader.load("C:\\DISC\\SMALL.BMP");
    ASSERT_NE(small, nullptr);
    EXPECT_TRUE(small->withheld().empty()) << "what is left of the budget still serves";
    // One report for the JPEG of 1000 scans and 23 for the 25 - 2 huge pictures withheld. The
    // small one adds none, so the last report is still about HUGE.BMP.
    EXPECT_EQ(reports.size(), 24u);
    EXPECT_NE(reports.back().find("HUGE.BMP is 16384 x 2000 pixels"), std::string::npos)
        << reports.back();
}

} // namespace
} // namespace tb
