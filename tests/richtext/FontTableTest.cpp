// The font table: names, families and code pages of its entries, in the forms writers use.
#include "ReadHelpers.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

// The groups use the fonts in the reverse of the table's order, so a lookup by position instead of
// by \f number would swap the two.
TEST(Fonts, NameAndFamilyFromTheTable) {
    const StyledDocument doc = RtfReader::read(
        R"({\rtf1{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss\fcharset0 Arial;}})"
        R"({\f1 x}{\f0 y}})");
    const rtf::Run* x = test::runWith(doc, "x");
    const rtf::Run* y = test::runWith(doc, "y");
    ASSERT_TRUE(x && y);
    ASSERT_NE(doc.fontOf(x->format), nullptr);
    EXPECT_EQ(*doc.fontOf(x->format), (Font{"Arial", FontFamily::Swiss, false}));
    EXPECT_EQ(*doc.fontOf(y->format), (Font{"Times New Roman", FontFamily::Roman, false}));
}

TEST(Fonts, TableForms) {
    struct Case {
        const char* name;
        const char* rtf;
        const char* font;
        // The text to look for, which differs from "x" where the font itself maps the x to another
        // character.
        const char* probe = "x";
    } cases[] = {
        {"DefaultFontWithoutF", R"({\rtf1\deff2{\fonttbl{\f2 Verdana;}}x})", "Verdana"},
        {"PlainGoesBackToTheDefault",
         R"({\rtf1\deff2{\fonttbl{\f2 Verdana;}{\f3 Arial;}}\f3 a\plain x})", "Verdana"},
        {"EntriesWithoutGroups", R"({\rtf1{\fonttbl\f0\fswiss Helvetica;\f1\fnil Menlo;}\f1 x})",
         "Menlo"},
        {"EntryWithoutSemicolon", R"({\rtf1{\fonttbl{\f0 Courier}}\f0 x})", "Courier"},
        {"AlternativeAndPanoseLeftOut",
         R"({\rtf1{\fonttbl{\f0{\*\panose 02020603}Cambria{\*\falt Times};}}\f0 x})", "Cambria"},
        {"NameInItsCharset", R"({\rtf1{\fonttbl{\f0\fcharset204 \'c0\'f0\'e8\'e0\'eb;}}\f0 x})",
         "\u0410\u0440\u0438\u0430\u043b"},
        {"UnicodeName", R"({\rtf1{\fonttbl{\f0 \u23435?\u20307?;}}\f0 x})", "\u5b8b\u4f53"},
        // The Symbol font's x is a xi.
        {"SymbolFontNameIsPlainText", R"({\rtf1{\fonttbl{\f0\fcharset2 Symbol;}}\f0 x})", "Symbol",
         "\u03be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StyledDocument doc = RtfReader::read(c.rtf);
        const rtf::Run* run = test::runWith(doc, c.probe);
        // A failed ASSERT leaves the whole test, so the cases after it are not run; only the name
        // comparison below lets the loop go on.
        ASSERT_NE(run, nullptr);
        const Font* font = doc.fontOf(run->format);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->name, c.font);
    }
}

// Either sign is enough: Wingdings is marked by its name without a charset, Other by \fcharset2
// alone. Their letters come out at 0xF000 plus the byte, so c (0x63) is U+F063 and d (0x64) is
// U+F064, while Symbol's b has a Unicode character of its own, the beta.
TEST(Fonts, SymbolFontsAreMarked) {
    const StyledDocument doc = RtfReader::read(
        R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2 Wingdings;}{\f3\fcharset2 Other;}})"
        R"({\f0 a}{\f1 b}{\f2 c}{\f3 d}})");
    // The element type is deduced from the first entry, which is why it alone spells out
    // std::pair.
    for (const auto& [probe, symbol] :
         {std::pair{"a", false}, {"\u03b2", true}, {"\uf063", true}, {"\uf064", true}}) {
        SCOPED_TRACE(probe);
        const rtf::Run* run = test::runWith(doc, probe);
        ASSERT_NE(run, nullptr);
        ASSERT_NE(doc.fontOf(run->format), nullptr);
        EXPECT_EQ(doc.fontOf(run->format)->symbol, symbol);
    }
}

TEST(Fonts, TheUnicodeVersionOfATableWins) {
    const StyledDocument doc = RtfReader::read(
        R"({\rtf1{\upr{\fonttbl{\f0 Song;}}{\*\ud{\fonttbl{\f0 \u23435?\u20307?;}}}}\f0 x})");
    ASSERT_NE(test::runWith(doc, "x"), nullptr);
    ASSERT_NE(doc.fontOf(test::runWith(doc, "x")->format), nullptr);
    EXPECT_EQ(doc.fontOf(test::runWith(doc, "x")->format)->name, "\u5b8b\u4f53");
}

// The text is still read; only the font lookup yields null, so callers of fontOf must check it.
TEST(Fonts, UndefinedFontLeavesTheViewersFont) {
    const StyledDocument doc = RtfReader::read(R"({\rtf1{\fonttbl{\f0 Arial;}}\f7 x})");
    ASSERT_NE(test::runWith(doc, "x"), nullptr);
    EXPECT_EQ(doc.fontOf(test::runWith(doc, "x")->format), nullptr);
}

TEST(Fonts, OneEntryANameHoweverOftenTheTableComes) {
    std::string rtf = R"({\rtf1)";
    // Each pass defines \f0 and \f1 again; without sharing by name the list would grow to 2000
    // fonts.
    for (int i = 0; i < 1000; ++i) {
        rtf += R"({\fonttbl{\f0\froman Times;}{\f1 Arial;}})";
    }
    rtf += R"(\f1 x})";
    const StyledDocument doc = RtfReader::read(rtf);
    EXPECT_EQ(doc.fonts.size(), 2u);
    ASSERT_NE(test::runWith(doc, "x"), nullptr);
    // The font numbers must still lead to the right shared entry after all the repeats.
    EXPECT_EQ(doc.fontOf(test::runWith(doc, "x")->format)->name, "Arial");
}

} // namespace
} // namespace tb::rtf
