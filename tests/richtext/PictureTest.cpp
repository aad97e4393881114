// Pictures: PNG and JPEG kept with their goal size, the rest left out.
#include "ReadHelpers.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

// A 1x1 PNG's bytes, as hex: the reader keeps them as they are, for the viewer to decode.
constexpr const char* PngHex = "89504e470d0a1a0a0000000d49484452";

TEST(Pictures, PngAndJpegKeptWithTheirGoalSize) {
    const auto doc = RtfReader::read(std::string(R"({\rtf1 a{\pict\pngblip\picw4\pich2)") +
                                     R"(\picwgoal1440\pichgoal720 )" + PngHex +
                                     R"(}b{\pict\jpegblip\picw10\pich20\picscalex50 ffd8ff}})");
    ASSERT_EQ(doc.pictures.size(), 2u);
    EXPECT_EQ(doc.pictures[0].format, Picture::Format::Png);
    EXPECT_EQ(doc.pictures[0].data, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    EXPECT_EQ(doc.pictures[0].width, 1440);
    EXPECT_EQ(doc.pictures[0].height, 720);
    EXPECT_EQ(doc.pictures[1].format, Picture::Format::Jpeg);
    EXPECT_EQ(doc.pictures[1].data, "\xff\xd8\xff");
    // No goal: 15 twips a pixel, then the scale.
    EXPECT_EQ(doc.pictures[1].width, 75);
    EXPECT_EQ(doc.pictures[1].height, 300);
    const auto paragraphs = test::paragraphsOf(doc);
    ASSERT_EQ(paragraphs.size(), 1u);
    ASSERT_EQ(paragraphs[0]->runs.size(), 4u);
    EXPECT_EQ(paragraphs[0]->runs[1].picture, 0);
    EXPECT_EQ(paragraphs[0]->runs[3].picture, 1);
    EXPECT_EQ(paragraphs[0]->text(), "ab");
}

TEST(Pictures, BinaryDataAndShapePictures) {
    const auto doc = RtfReader::read(
        "{\\rtf1{\\*\\shppict{\\pict\\pngblip\\bin4 }{\\\x01}}{\\nonshppict{\\pict\\pngblip 00}}}");
    ASSERT_EQ(doc.pictures.size(), 1u);
    EXPECT_EQ(doc.pictures[0].data, "}{\\\x01");
}

TEST(Pictures, LeftOutWhereTheyCannotShow) {
    struct Case {
        const char* name;
        const char* rtf;
    } cases[] = {
        {"Metafile", R"({\rtf1{\pict\wmetafile8 0102}})"},
        {"NoData", R"({\rtf1{\pict\pngblip}})"},
        {"Hidden", R"({\rtf1{\v{\pict\pngblip 0102}}})"},
        {"InAListMarker", R"({\rtf1{\listtext{\pict\pngblip 0102}}x})"},
        {"InsideAnotherPicture", R"({\rtf1{\pict\wmetafile8{\pict\pngblip 0102}}})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(RtfReader::read(c.rtf).pictures.empty());
    }
}

} // namespace
} // namespace tb::rtf
