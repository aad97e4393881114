/*
 * Feeds bytes from a MemoryFileSystem to a QtPictureLoader and checks which of three results comes
 * back. A null pointer means no picture, a QtPicture holds decoded pixels, and any other picture
 * states its size without being a QtPicture. The tests store PNG and JPEG bytes under .BMP names
 * as well, so the result has to follow from the content. A loader's pixel budget runs on from one
 * load to the next, so the budget test makes all its loads with one loader, while the table tests
 * build a new one for each case.
 */
#include "views/qt/QtPictureLoader.h"

#include "support/BmpFile.h"
#include "support/JpegFile.h"
#include "support/MemoryFileSystem.h"
#include "system/PictureHeader.h"
#include "views/qt/QtPicture.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tb {
namespace {

// The buffer writes into bytes, so bytes is declared first and outlives it. The returned string is
// a copy with its own length, so zero bytes inside the picture are kept.
std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A BMP header that states width x height at 24 bits with no pixel data after it.
std::string bmpHeaderOnly(int width, int height) {
    // The 14-byte file header and the 40-byte info header make 54 bytes; the cut drops the one
    // pixel that follows them.
    std::string b = testing::bmpFile(1, 1).substr(0, 54);
    // Writes v with its lowest byte first, as BMP fields are stored: 30000 is 0x7530 and becomes
    // 30 75 00 00.
    const auto put = [&b](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            b[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
        }
    };
    // In a BMP the width stands at byte 18 and the height at byte 22, four bytes each.
    put(18, static_cast<std::uint32_t>(width));
    put(22, static_cast<std::uint32_t>(height));
    return b;
}

struct PictureCase {
    const char* name;
    std::string bytes;
    int width; // 0: no picture
    int height;
};

// The last case states 30000 x 30000 pixels, which would take 3.6 GB at four bytes a pixel, in a
// file of 54 bytes.
std::vector<PictureCase> cases() {
    QImage red(7, 5, QImage::Format_RGB32);
    red.fill(Qt::red);
    return {
        {"Bmp", testing::bmpFile(40, 30), 40, 30},
        {"PngNamedBmpIsReadByContent", encoded(red, "PNG"), 7, 5},
        {"NotAPicture", "hello, world", 0, 0},
        {"EmptyFile", "", 0, 0},
        {"HugeBmpHeaderIsRefusedBeforeDecoding", bmpHeaderOnly(30000, 30000), 0, 0},
    };
}

TEST(QtPictureLoaderTest, ReadsWhatQtReadsAndRefusesTheRest) {
    for (const PictureCase& c : cases()) {
        SCOPED_TRACE(c.name);
        MemoryFileSystem fs;
        fs.addFile("C:\\DISC\\COVER.BMP", c.bytes);
        QtPictureLoader loader(fs);
        const PicturePtr picture = loader.load("C:\\DISC\\COVER.BMP");
        if (c.width == 0) {
            EXPECT_EQ(picture, nullptr);
            continue;
        }
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->widthPixels(), c.width);
        EXPECT_EQ(picture->heightPixels(), c.height);
        // The size checks above would also pass for a frame without pixels; the cast shows that
        // the picture was decoded.
        const auto* qt = dynamic_cast<const QtPicture*>(picture.get());
        ASSERT_NE(qt, nullptr);
        EXPECT_EQ(qt->image().size(), QSize(c.width, c.height));
    }
}

std::string progressiveByQt() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    return bytes.toStdString();
}

TEST(QtPictureLoaderTest, JpegOfTooManyScansIsWithheldUndecoded) {
    struct Case {
        const char* name;
        std::string bytes;
        QSize size;
        bool decoded;
    };
    const Case cases[] = {
        {"ProgressiveByAnEncoder", progressiveByQt(), {40, 30}, true},
        {"TenScans", testing::progressiveJpeg(64, 48, 10), {64, 48}, true},
        {"ThousandEmptyScans", testing::progressiveJpeg(1024, 1024, 1000), {1024, 1024}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the input: a file of a single scan would say nothing about a limit on scans.
        ASSERT_GT(jpegScanCount(c.bytes), 1);
        MemoryFileSystem fs;
        fs.addFile("C:\\DISC\\COVER.BMP", c.bytes);
        std::vector<std::string> reports;
        QtPictureLoader loader(fs, [&](const std::string& m) { reports.push_back(m); });
        const PicturePtr picture = loader.load("C:\\DISC\\COVER.BMP");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(QSize(picture->widthPixels(), picture->heightPixels()), c.size);
        const auto* qt = dynamic_cast<const QtPicture*>(picture.get());
        EXPECT_EQ(qt != nullptr, c.decoded);
        EXPECT_EQ(picture->withheld().empty(), c.decoded);
        EXPECT_EQ(reports.size(), c.decoded ? 0u : 1u);
        // The size check above does not end the test, so the list may still be empty here and
        // reports[0] must not be read then.
        if (!c.decoded && !reports.empty()) {
            EXPECT_NE(reports[0].find("COVER.BMP is a JPEG of 1000 scans"), std::string::npos)
                << reports[0];
        }
    }
}

TEST(QtPictureLoaderTest, PicturesPastTheWindowsBudgetAreEmptyFramesOfTheirSize) {
    // Three of the largest pictures decoded: two fit in the budget.
    MemoryFileSystem fs;
    // At four bytes a pixel, 16384 x 2048 takes 128 MB. Two loads use up the 256 MB exactly, and
    // the third finds 0 MB left.
    fs.addFile("C:\\DISC\\WIDE.BMP", testing::progressiveJpeg(16384, 2048, 2));
    fs.addFile("C:\\DISC\\SMALL.BMP", testing::bmpFile(4, 4));
    std::vector<std::string> reports;
    QtPictureLoader loader(fs, [&](const std::string& m) { reports.push_back(m); });
    std::vector<PicturePtr> wide;
    for (int i = 0; i < 3; ++i) {
        wide.push_back(loader.load("C:\\DISC\\WIDE.BMP"));
        ASSERT_NE(wide.back(), nullptr);
        EXPECT_EQ(wide.back()->widthPixels(), 16384);
        EXPECT_EQ(wide.back()->heightPixels(), 2048);
    }
    // The second picture takes the last of the budget and must still be decoded: a picture that
    // fits exactly is not too large.
    EXPECT_NE(dynamic_cast<const QtPicture*>(wide[1].get()), nullptr);
    EXPECT_EQ(dynamic_cast<const QtPicture*>(wide[2].get()), nullptr);
    EXPECT_NE(wide[2]->withheld().find("16384 x 2048 pixels"), std::string::npos);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("WIDE.BMP is 16384 x 2048 pixels, more than the 0 MB left of the "
                              "256 MB"),
              std::string::npos)
        << reports[0];
    // Nothing is left: even a small picture now shows as a frame.
    EXPECT_EQ(dynamic_cast<const QtPicture*>(loader.load("C:\\DISC\\SMALL.BMP").get()), nullptr);
}

TEST(QtPictureLoaderTest, SixteenBitsAChannelAreKeptAsEight) {
    // RGBA64 takes eight bytes a pixel, twice what the budget counts.
    QImage deep(6, 4, QImage::Format_RGBA64);
    deep.fill(Qt::blue);
    MemoryFileSystem fs;
    fs.addFile("C:\\DISC\\DEEP.BMP", encoded(deep, "PNG"));
    QtPictureLoader loader(fs);
    const PicturePtr picture = loader.load("C:\\DISC\\DEEP.BMP");
    const auto* qt = dynamic_cast<const QtPicture*>(picture.get());
    ASSERT_NE(qt, nullptr);
    EXPECT_LE(qt->image().depth(), 32) << "the budget counts four bytes a pixel";
    // The last pixel of the 6 x 4 picture, so the colour is checked at the far end of the data.
    EXPECT_EQ(qt->image().pixelColor(5, 3), QColor(Qt::blue));
}

TEST(QtPictureLoaderTest, MissingFileGivesNoPicture) {
    MemoryFileSystem fs;
    QtPictureLoader loader(fs);
    EXPECT_EQ(loader.load("C:\\DISC\\NONE.BMP"), nullptr);
}

} // namespace
} // namespace tb
