// A file that is not RTF is shown as plain text, one paragraph a line.
#include "ReadHelpers.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

using namespace std::string_literals;

// Input is taken as RTF when "{\rtf" in lower case comes first, after an optional UTF-8 mark and
// blanks; the rest is read as plain text. RtfReader::read then decodes the bytes, splits them into
// lines and makes each line a paragraph of one unformatted run, which dumpText prints with a line
// feed.
TEST(PlainText, WhatIsRtf) {
    EXPECT_TRUE(RtfReader::isRtf("{\\rtf1}"));
    EXPECT_TRUE(RtfReader::isRtf("\xEF\xBB\xBF \r\n{\\rtf"));
    EXPECT_FALSE(RtfReader::isRtf("{\\RTF1}"));
    EXPECT_FALSE(RtfReader::isRtf("x{\\rtf1}"));
    EXPECT_FALSE(RtfReader::isRtf("{ \\rtf1}"));
    EXPECT_FALSE(RtfReader::isRtf(""));
}

TEST(PlainText, LinesAndEncodings) {
    struct Case {
        const char* name;
        // A std::string, since several inputs hold NUL bytes; the s suffix on those literals keeps
        // what follows the first NUL.
        std::string input;
        std::string text;
    } cases[] = {
        {"LineEnds", "a\r\nb\rc\nd", "a\nb\nc\nd\n"},
        {"FinalLineEndStartsNoLine", "a\n", "a\n"},
        {"EmptyLinesKept", "a\n\nb", "a\n\nb\n"},
        {"Utf8", "caf\xC3\xA9", "caf\u00e9\n"},
        {"Utf8MarkDropped", "\xEF\xBB\xBFx", "x\n"},
        {"Windows1252WhenNotUtf8", "caf\xE9 \x80", "caf\u00e9 \u20ac\n"},
        {"Utf16LittleEndian",
         "\xFF\xFE"
         "a\0\xE9\0\n\0b\0"s,
         "a\u00e9\nb\n"},
        {"Utf16BigEndian",
         "\xFE\xFF"
         "\0a\x20\xAC"s,
         "a\u20ac\n"},
        {"Utf16SurrogatePair",
         "\xFF\xFE"
         "\x3D\xD8\x00\xDE"s,
         "\U0001f600\n"},
        {"Utf16OddByteAtEnd",
         "\xFF\xFE"
         "a\0b"s,
         "a\ufffd\n"},
        {"ControlCharactersLeftOut", "a\0b\x01\tc"s, "ab\tc\n"},
        {"RtfLaterInTheFile", "see {\\rtf1 x}", "see {\\rtf1 x}\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StyledDocument doc = RtfReader::read(c.input);
        EXPECT_EQ(dumpText(doc), c.text);
        EXPECT_FALSE(doc.truncated);
    }
}

// Both formats must equal their default-constructed values, so a new field with another starting
// value in the reader fails here.
TEST(PlainText, Unformatted) {
    const StyledDocument doc = RtfReader::read("one\ntwo");
    for (const Paragraph* p : test::paragraphsOf(doc)) {
        ASSERT_EQ(p->runs.size(), 1u);
        EXPECT_EQ(p->runs[0].format, CharFormat{});
        EXPECT_EQ(p->format, ParagraphFormat{});
    }
}

} // namespace
} // namespace tb::rtf
