/*
 * Checks that a picture's size is read from its header alone, and that the loader and the picture
 * control make use of it. The table feeds small hand-made BMP, PNG, GIF and JPEG headers to
 * pictureSizeFromHeader, with an empty expectation where the bytes must be refused. The last test
 * goes the whole way, from files in a temporary folder through NativeFileSystem and
 * HeaderPictureLoader to an Image on a Form.
 */
#include "system/HeaderPictureLoader.h"

#include "forms/Form.h"
#include "forms/Image.h"
#include "support/BmpFile.h"
#include "support/RowName.h"
#include "support/TempDir.h"
#include "system/NativeFileSystem.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace tb {
namespace {

using testing::PrintTo;

using namespace std::string_literals;

// The low n bytes of v, lowest first, as BMP and GIF store numbers: le(300, 2) is 2C 01.
std::string le(unsigned v, int n) {
    std::string s;
    for (int k = 0; k < n; ++k) {
        s += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
    return s;
}

// The same with the highest byte first, as PNG and JPEG store them: be(300, 2) is 01 2C.
std::string be(unsigned v, int n) {
    std::string s;
    for (int k = n - 1; k >= 0; --k) {
        s += static_cast<char>((v >> (8 * k)) & 0xFF);
    }
    return s;
}

// Headers without pixels. dims lands at offset 18, right after the header size, and zeros fill up
// to 54 bytes, so a case states only the fields it is about.
std::string bmpHeader(unsigned headerSize, std::string dims) {
    std::string b = "BM" + le(0, 4) + le(0, 4) + le(54, 4) + le(headerSize, 4) + dims;
    b.resize(54, '\0');
    return b;
}

struct SizeCase {
    const char* name;
    std::string bytes;
    std::optional<PixelSize> expected;
};

// GoogleTest needs its leading :: here, because a plain testing inside tb means tb::testing.
class PictureSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(PictureSizeTest, ReadsTheSizeTheHeaderStates) {
    const auto size = pictureSizeFromHeader(GetParam().bytes);
    // An ASSERT, since a size found where none is expected would have the lines below read an
    // empty optional.
    ASSERT_EQ(size.has_value(), GetParam().expected.has_value());
    if (size) {
        EXPECT_EQ(size->width, GetParam().expected->width);
        EXPECT_EQ(size->height, GetParam().expected->height);
    }
}

// The segment length counts its own two bytes: 2 + 4 for "JFIF" + 10 zeros = 16. A reader has to
// step over this segment to reach the frame.
const std::string jpegStart = "\xFF\xD8\xFF\xE0"s + be(16, 2) + "JFIF" + std::string(10, '\0');

// A top-down BMP states a negative height, so -20 must come out as 20. The core header has
// two-byte sizes where the longer one has four. A JPEG frame gives the height before the width, so
// 200 then 300 means 300 x 200. The 20 bytes of the cut BMP end in the middle of its width.
INSTANTIATE_TEST_SUITE_P(
    Headers, PictureSizeTest,
    ::testing::Values(
        SizeCase{"Bmp", testing::bmpFile(65, 73), PixelSize{65, 73}},
        SizeCase{"BmpTopDown", bmpHeader(40, le(32, 4) + le(static_cast<unsigned>(-20), 4)),
                 PixelSize{32, 20}},
        SizeCase{"BmpCoreHeader", bmpHeader(12, le(48, 2) + le(30, 2)), PixelSize{48, 30}},
        SizeCase{"BmpZeroWidth", bmpHeader(40, le(0, 4) + le(20, 4)), std::nullopt},
        SizeCase{"BmpAbsurdSize", bmpHeader(40, le(100000, 4) + le(20, 4)), std::nullopt},
        SizeCase{"BmpCutShort", testing::bmpFile(65, 73).substr(0, 20), std::nullopt},
        SizeCase{"Png",
                 "\x89PNG\r\n\x1a\n"s + be(13, 4) + "IHDR" + be(640, 4) + be(480, 4) + "\x08\x02",
                 PixelSize{640, 480}},
        SizeCase{"Gif", "GIF89a"s + le(120, 2) + le(90, 2) + "\0\0\0"s, PixelSize{120, 90}},
        SizeCase{"JpegFrameAfterApp0",
                 jpegStart + "\xFF\xC0"s + be(17, 2) + "\x08" + be(200, 2) + be(300, 2) +
                     std::string(12, '\0'),
                 PixelSize{300, 200}},
        SizeCase{"JpegProgressive",
                 jpegStart + "\xFF\xC2"s + be(17, 2) + "\x08" + be(50, 2) + be(60, 2) +
                     std::string(12, '\0'),
                 PixelSize{60, 50}},
        SizeCase{"JpegWithoutFrame", jpegStart + std::string(20, '\0'), std::nullopt},
        SizeCase{"NotAPicture", "ROCK\\01 Intro.mp3\r\n", std::nullopt},
        SizeCase{"Empty", "", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeaderPictureLoaderTest, LoadsFromTheDiscAndSizesTheControl) {
    testing::TempDir dir;
    dir.write("covers/rock.bmp", testing::bmpFile(65, 73));
    dir.write("broken.bmp", "not a picture");
    NativeFileSystem fs;
    HeaderPictureLoader loader(fs);

    const PicturePtr rock = loader.load(dir.discPath() + "\\COVERS\\ROCK.BMP");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->widthPixels(), 65);
    EXPECT_EQ(rock->heightPixels(), 73);
    // A file that is no picture and a file that is not there both give a null picture.
    EXPECT_EQ(loader.load(dir.discPath() + "\\broken.bmp"), nullptr);
    EXPECT_EQ(loader.load(dir.discPath() + "\\missing.bmp"), nullptr);

    // The picture control takes the picture's size, at 15 twips a pixel; no picture, no change.
    Form form("f");
    Image image(form, "Image1", 0);
    // Set before either picture, so that the null one has a size to leave alone.
    image.setGeometry(240, 360, 975, 975);
    image.setPicture(loader.load(dir.discPath() + "\\missing.bmp"));
    EXPECT_EQ(image.width(), 975);
    EXPECT_EQ(image.height(), 975);
    // 65 * 15 is 975, the width already set, so only the height shows the change: from 975 to 73 *
    // 15 = 1095.
    image.setPicture(rock);
    EXPECT_EQ(image.width(), 65 * 15);
    EXPECT_EQ(image.height(), 73 * 15);
}

} // namespace
} // namespace tb
