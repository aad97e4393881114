// List markers: the file's own (\listtext, \pntext) and those old-style bullet lists define.
#include "ReadHelpers.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

// Small RTF strings go through RtfReader::read, and test::paragraphsOf flattens the result so each
// paragraph can be checked by index. A list marker is stored as leading runs of its paragraph,
// counted by markerRuns: text() includes them and bodyText() starts after them. The marker comes
// from the input's own marker group or, failing that, from a \pn definition that stays in force
// over several paragraphs.
TEST(Lists, MarkerRunsComeFirst) {
    const auto doc = RtfReader::read(R"({\rtf1{\fonttbl{\f1\fcharset2 Symbol;}})"
                                     R"({\listtext\pard\plain\f1\'b7\tab}\ls1\li720 first\par)"
                                     R"({\pntext 2.\tab}second\par})");
    const auto paragraphs = test::paragraphsOf(doc);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0]->markerRuns, 1u);
    EXPECT_EQ(paragraphs[0]->runs[0].text, "\u2022\t");
    EXPECT_EQ(paragraphs[0]->bodyText(), "first");
    EXPECT_EQ(paragraphs[0]->format.leftIndent, 720);
    EXPECT_EQ(paragraphs[1]->runs[0].text, "2.\t");
    EXPECT_EQ(paragraphs[1]->bodyText(), "second");
}

TEST(Lists, MarkerInASymbolFontWithoutUnicodeIsABullet) {
    // The \fcharset2 font is none the reader knows, so \'b7 has no Unicode equivalent.
    const auto doc = RtfReader::read(R"({\rtf1{\fonttbl{\f1\fcharset2 Bullets;}})"
                                     R"({\listtext\f1\'b7\tab}item\par{\f1\'b7}\par})");
    const auto paragraphs = test::paragraphsOf(doc);
    ASSERT_EQ(paragraphs.size(), 2u);
    EXPECT_EQ(paragraphs[0]->text(), "\u2022\titem");
    // U+F0B7 is 0xF000 plus the byte 0xB7, a private use character; the bullet replaces it just in
    // the marker.
    EXPECT_EQ(paragraphs[1]->text(), "\uf0b7") << "in the text it stays where the font has it";
}

TEST(Lists, OldStyleBulletWithoutItsText) {
    // The fourth paragraph has both sources: \'95 is the bullet in Windows-1252, so an "x" there
    // would mean the definition had overridden it.
    const auto doc = RtfReader::read(
        R"({\rtf1{\fonttbl{\f1 Symbol;}}{\*\pn\pnlvlblt\pnf1{\pntxtb \'b7}}one\par two\par)"
        R"(\pard three\par{\pntext \'95\tab}{\*\pn\pnlvlblt{\pntxtb x}}four\par})");
    const auto paragraphs = test::paragraphsOf(doc);
    ASSERT_EQ(paragraphs.size(), 4u);
    EXPECT_EQ(paragraphs[0]->text(), "\u2022\tone");
    EXPECT_EQ(paragraphs[1]->text(), "\u2022\ttwo") << "a list lasts until \\pard";
    EXPECT_EQ(paragraphs[2]->markerRuns, 0u);
    EXPECT_EQ(paragraphs[3]->text(), "\u2022\tfour") << "the file's own marker wins";
}

} // namespace
} // namespace tb::rtf
