// One telling character of each code page, from the published mapping of that page.
#include "richtext/CodePage.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

struct SingleCase {
    int page;
    unsigned char byte;
    char32_t expected;
};

TEST(CodePages, SingleBytePages) {
    const SingleCase cases[] = {
        {1250, 0x8A, 0x0160}, {1251, 0xC0, 0x0410},  {1252, 0x80, 0x20AC},  {1253, 0xE1, 0x03B1},
        {1254, 0xF0, 0x011F}, {1255, 0xE0, 0x05D0},  {1256, 0xC7, 0x0627},  {1257, 0xE0, 0x0105},
        {1258, 0xD0, 0x0110}, {874, 0xA1, 0x0E01},   {437, 0x82, 0x00E9},   {437, 0xDB, 0x2588},
        {850, 0x9B, 0x00F8},  {10000, 0x8E, 0x00E9}, {10000, 0xA5, 0x2022},
    };
    for (const SingleCase& c : cases) {
        SCOPED_TRACE(c.page);
        const CodePage page = CodePage::get(c.page);
        // An unknown number gives page 1252 instead of an error, so this check shows that the page
        // asked for was really found.
        EXPECT_EQ(page.number(), c.page);
        EXPECT_FALSE(page.doubleByte());
        EXPECT_EQ(page.decode(c.byte), c.expected);
        // Letters of ASCII must stay themselves whichever page is in force.
        EXPECT_EQ(page.decode('A'), U'A');
    }
}

// A byte the page leaves undefined still gives one character, U+FFFD, so the loss shows in the
// text.
TEST(CodePages, UndefinedBytesAreReplacementCharacters) {
    EXPECT_EQ(CodePage::get(1252).decode(0x81), 0xFFFDu);
    EXPECT_EQ(CodePage::get(874).decode(0xFF), 0xFFFDu);
}

struct PairCase {
    int page;
    unsigned char lead;
    unsigned char trail;
    char32_t expected;
};

TEST(CodePages, DoubleBytePages) {
    const PairCase cases[] = {
        {932, 0x82, 0xA0, 0x3042}, {932, 0x93, 0xFA, 0x65E5}, {932, 0x83, 0x58, 0x30B9},
        {936, 0xC4, 0xE3, 0x4F60}, {936, 0x81, 0x40, 0x4E02}, {949, 0xB0, 0xA1, 0xAC00},
        {950, 0xA4, 0xA4, 0x4E2D}, {950, 0xA1, 0x40, 0x3000},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.page);
        const CodePage page = CodePage::get(c.page);
        EXPECT_TRUE(page.doubleByte());
        // A reader has to ask this of the first byte before it can know whether to wait for a
        // second one; 0x82 0xA0 in page 932 is one character, U+3042.
        EXPECT_TRUE(page.leadByte(c.lead));
        EXPECT_EQ(page.decode(c.lead, c.trail), c.expected);
    }
}

// A double-byte page still has characters of one byte, so the ranges on both sides of the lead
// bytes matter: in page 932 the byte 0xB1 is a whole character, U+FF71, while 0xE0 opens a pair. A
// pair that the page does not map, or a pair given to a single-byte page, decodes to U+FFFD.
TEST(CodePages, LeadBytesAndSingleBytesOfDoubleBytePages) {
    const CodePage sjis = CodePage::get(932);
    EXPECT_FALSE(sjis.leadByte(0x41));
    EXPECT_FALSE(sjis.leadByte(0xA1)) << "half-width katakana stand alone";
    EXPECT_EQ(sjis.decode(0xB1), 0xFF71u);
    EXPECT_TRUE(sjis.leadByte(0xE0));
    EXPECT_FALSE(sjis.leadByte(0xFD));
    EXPECT_EQ(CodePage::get(936).decode(0x80), 0x20ACu);
    EXPECT_EQ(CodePage::get(950).decode(0xA1, 0x30), 0xFFFDu) << "trail byte out of range";
    EXPECT_EQ(CodePage::get(949).decode(0xC9, 0xA1), 0xFFFDu) << "user-defined area";
    EXPECT_EQ(CodePage::get(1252).decode(0x82, 0xA0), 0xFFFDu) << "no pairs in 1252";
}

// The number of the page returned tells a caller that the fallback was used: asking for 12345
// gives a page that calls itself 1252. To learn it beforehand, ask known().
TEST(CodePages, UnknownNumbersGiveWindows1252) {
    EXPECT_FALSE(CodePage::known(0));
    EXPECT_FALSE(CodePage::known(65001));
    EXPECT_EQ(CodePage::get(12345).number(), 1252);
    EXPECT_TRUE(CodePage::known(850));
}

// A result of 0 means that the charset names no page, as for 1 and 130 here. Since known(0) is
// false, 0 can't be mistaken for a page.
TEST(CodePages, Charsets) {
    const std::pair<int, int> cases[] = {
        {0, 1252},   {2, CodePage::Symbol}, {77, 10000}, {128, 932},  {129, 949},  {134, 936},
        {136, 950},  {161, 1253},           {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256},
        {186, 1257}, {204, 1251},           {222, 874},  {238, 1250}, {255, 437},  {1, 0},
        {130, 0}};
    for (const auto& [charset, page] : cases) {
        SCOPED_TRACE(charset);
        EXPECT_EQ(CodePage::forCharset(charset), page);
    }
}

// The lower-case "symbol" must be recognised, and so must a Wingdings name with a number after it;
// an ordinary font gives 0. A Dingbats byte without a Unicode twin is moved to the private use
// area by adding 0xF000, so 0x41 becomes U+F041.
TEST(CodePages, SymbolFonts) {
    EXPECT_EQ(CodePage::forSymbolFont("symbol"), CodePage::Symbol);
    EXPECT_EQ(CodePage::forSymbolFont("Wingdings 2"), CodePage::Dingbats);
    EXPECT_EQ(CodePage::forSymbolFont("Arial"), 0);
    const CodePage symbol = CodePage::get(CodePage::Symbol);
    EXPECT_EQ(symbol.decode('W'), 0x03A9u);
    EXPECT_EQ(symbol.decode(0xA5), 0x221Eu);
    EXPECT_EQ(symbol.decode(0xF2), 0x222Bu);
    EXPECT_EQ(symbol.decode(0x90), 0xFFFDu);
    const CodePage dingbats = CodePage::get(CodePage::Dingbats);
    EXPECT_EQ(dingbats.decode(0x6C), 0x25CFu);
    EXPECT_EQ(dingbats.decode(0x41), 0xF041u) << "a glyph without a Unicode twin keeps its place";
}

} // namespace
} // namespace tb::rtf
