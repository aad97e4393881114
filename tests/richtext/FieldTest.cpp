// Fields: results shown, hyperlinks as links, SYMBOL fields as their character.
#include "ReadHelpers.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

// Inside the raw string the doubled backslash is RTF's escape for one, so the instructions hold
// the switches \o and \l. The \l target has no address before it and becomes "#part2". One
// instruction sits in a group of its own and the other directly in \fldinst; both forms have to be
// read.
TEST(Fields, HyperlinkResultIsALink) {
    const auto doc = RtfReader::read(
        R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "http://example.com/a b" \\o "tip"}})"
        R"({\fldrslt{\ul\cf1 the site}}} and {\field{\*\fldinst HYPERLINK \\l "part2"})"
        R"({\fldrslt part 2}}.})");
    EXPECT_EQ(dumpText(doc), "see the site and part 2.\n");
    const rtf::Run* site = test::runWith(doc, "the site");
    const rtf::Run* part = test::runWith(doc, "part 2");
    const rtf::Run* plain = test::runWith(doc, "see");
    ASSERT_TRUE(site && part && plain);
    ASSERT_NE(doc.linkOf(site->format), nullptr);
    EXPECT_EQ(*doc.linkOf(site->format), "http://example.com/a b");
    EXPECT_TRUE(site->format.underline);
    ASSERT_NE(doc.linkOf(part->format), nullptr);
    EXPECT_EQ(*doc.linkOf(part->format), "#part2");
    EXPECT_EQ(doc.linkOf(plain->format), nullptr);
}

TEST(Fields, OtherFieldsShowTheirResult) {
    // The instruction's own words stay out of the text; only the 7 is shown.
    EXPECT_EQ(test::textOf(R"({\rtf1 page {\field{\*\fldinst PAGE}{\fldrslt 7}} of 9})"),
              "page 7 of 9\n");
    const auto doc = RtfReader::read(R"({\rtf1{\field{\*\fldinst PAGE}{\fldrslt 7}}})");
    ASSERT_NE(test::runWith(doc, "7"), nullptr);
    // A link of -1 is a format without a link.
    EXPECT_EQ(test::runWith(doc, "7")->format.link, -1);
}

TEST(Fields, SymbolFieldWithoutResultShowsItsCharacter) {
    // The \fldrslt group is there but empty, which counts as no result, so code 74 is looked up in
    // Wingdings.
    EXPECT_EQ(test::textOf(R"({\rtf1 ({\field{\*\fldinst SYMBOL 74 \\f "Wingdings"}{\fldrslt}}))"),
              "(\u263a)\n");
    // The code may be hexadecimal: 0x61 is 97, the alpha of the Symbol font. Here \fldrslt is
    // absent altogether.
    EXPECT_EQ(test::textOf(R"({\rtf1{\field{\*\fldinst SYMBOL 0x61 \\f "Symbol" \\s 14}}})"),
              "\u03b1\n");
    EXPECT_EQ(test::textOf(R"({\rtf1{\field{\*\fldinst SYMBOL 8364 \\u}}})"), "\u20ac\n");
    EXPECT_EQ(test::textOf(R"({\rtf1{\field{\*\fldinst SYMBOL 74 \\f "Wingdings"}{\fldrslt J}}})"),
              "J\n")
        << "a result that shows something stands";
    // The switches format the character too: \s 14 is in points and is kept as 28 half-points, and
    // \f supplies a font although the document has no font table.
    const auto doc =
        RtfReader::read(R"({\rtf1{\field{\*\fldinst SYMBOL 97 \\f "Symbol" \\s 14}}})");
    ASSERT_NE(test::runWith(doc, "\u03b1"), nullptr);
    EXPECT_EQ(test::runWith(doc, "\u03b1")->format.halfPoints, 28);
    EXPECT_EQ(doc.fontOf(test::runWith(doc, "\u03b1")->format)->name, "Symbol");
}

} // namespace
} // namespace tb::rtf
