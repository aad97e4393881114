#include "views/qt/QtPictureLoader.h"

#include "support/BmpFile.h"
#include "support/MemoryFileSystem.h"
#include "views/qt/QtPicture.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace tb {
namespace {

std::string encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A BMP header that states width x height at 24 bits with no pixel data after it.
std::string bmpHeaderOnly(int width, int height) {
    std::string b = testing::bmpFile(1, 1).substr(0, 54);
    const auto put = [&b](std::size_t at, std::uint32_t v) {
        for (int k = 0; k < 4; ++k) {
            b[at + static_cast<std::size_t>(k)] = static_cast<char>((v >> (8 * k)) & 0xFF);
        }
    };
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
        const auto* qt = dynamic_cast<const QtPicture*>(picture.get());
        ASSERT_NE(qt, nullptr);
        EXPECT_EQ(qt->image().size(), QSize(c.width, c.height));
    }
}

TEST(QtPictureLoaderTest, MissingFileGivesNoPicture) {
    MemoryFileSystem fs;
    QtPictureLoader loader(fs);
    EXPECT_EQ(loader.load("C:\\DISC\\NONE.BMP"), nullptr);
}

} // namespace
} // namespace tb
