// Input no writer meant: every case gives a defined document, with what could be read kept.
#include "ReadHelpers.h"
#include "support/RowName.h"

#include <gtest/gtest.h>
#include <string>

namespace tb::rtf {
namespace {

using testing::PrintTo;

// Damaged, cut off or oversized input is read, and both the text that survives and the truncated
// flag are compared. The table of BadCase rows drives one parameterised test, with repeat building
// the long inputs, while the BadInputLimits tests pass their own ReadLimits or a very large
// document. The flag is set when the input ends inside an open group or binary data, or when the
// item limit stops the reader; malformed but closed input leaves it false.
struct BadCase {
    const char* name;
    std::string input;
    std::string text;
    bool truncated;
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

// Both results are EXPECTs, so a failing row shows whether the text, the flag or both went wrong.
TEST_P(BadInput, GivesWhatCouldBeRead) {
    const StyledDocument doc = RtfReader::read(GetParam().input);
    EXPECT_EQ(dumpText(doc), GetParam().text);
    EXPECT_EQ(doc.truncated, GetParam().truncated);
}

// The full size is reserved first, because one caller builds about 100 MB and growing step by step
// would copy it repeatedly.
std::string repeat(std::string_view s, std::size_t n) {
    std::string out;
    out.reserve(s.size() * n);
    for (std::size_t i = 0; i < n; ++i) {
        out += s;
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadInput,
    ::testing::Values(
        BadCase{"Empty", "", "", false}, BadCase{"OnlyTheHeader", "{\\rtf", "", true},
        BadCase{"CutInsideAGroup", R"({\rtf1 one\par{\b two)", "one\ntwo\n", true},
        BadCase{"CutInsideAControlWord", R"({\rtf1 one\pa)", "one\n", true},
        BadCase{"CutAfterBackslash", "{\\rtf1 one\\", "one\n", true},
        BadCase{"CutInsideHex", R"({\rtf1 a\'4)", "a\n", true},
        BadCase{"CutInsideAUnicodeFallback", R"({\rtf1 a\u8364)", "a\u20ac\n", true},
        BadCase{"CutInsideBinaryData", R"({\rtf1 a{\*\objdata\bin100 xy)", "a\n", true},
        BadCase{"ExtraClosingBraceEndsTheDocument", R"({\rtf1 a}}b)", "a\n", false},
        BadCase{"ClosedEarly", R"({\rtf1{\b a}}}c})", "a\n", false},
        BadCase{"HexWithoutDigits", R"({\rtf1 a\'zz})", "azz\n", false},
        BadCase{"HugeParameters",
                R"({\rtf1\fs999999999999999999999\li-99999999999999999\uc99999999999 a})", "a\n",
                false},
        BadCase{"HugeUnicodeValue", R"({\rtf1\uc0\u99999999999 x})", "\ufffdx\n", false},
        BadCase{"HugeBinaryLength", "{\\rtf1 a\\bin99999999999 bcd}", "a\n", true},
        BadCase{"NegativeBinaryLength", "{\\rtf1 a\\bin-5 b}", "ab\n", false},
        BadCase{"LongControlWordName", "{\\rtf1 a\\" + std::string(100000, 'x') + " b}", "ab\n",
                false},
        BadCase{"LongParameter", "{\\rtf1\\fs" + std::string(100000, '9') + " b}", "b\n", false},
        BadCase{"NulAndControlBytes", std::string("{\\rtf1 a\0b\x01\x7f}", 13), "ab\n", false},
        BadCase{"DeepNestingKeepsItsText",
                "{\\rtf1 a" + repeat("{", 100000) + "deep" + repeat("}", 100000) + "b}", "adeepb\n",
                false},
        BadCase{"DeepNestingNeverClosed", "{\\rtf1 a" + repeat("{", 100000) + "deep", "adeep\n",
                true},
        BadCase{"UnbalancedInsideSkippedGroup", R"({\rtf1 a{\*\foo{{{b}c})", "a\n", true},
        BadCase{"ManyCellDefinitions",
                "{\\rtf1" + repeat("\\cellx1", 100000) + "\\intbl a\\cell\\row}", "a\n", false},
        BadCase{"FieldWithoutInstruction", R"({\rtf1{\field{\fldrslt x}}})", "x\n", false},
        BadCase{"InstructionOutsideAField", R"({\rtf1{\*\fldinst HYPERLINK "u"}x})", "x\n", false},
        BadCase{"ResultOutsideAField", R"({\rtf1{\fldrslt x}})", "x\n", false},
        BadCase{"NestedCellWithoutATable", R"({\rtf1 a\nestcell b})", "a\nb\n", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BadInputLimits, ADocumentPastItsItemLimitIsCutOff) {
    std::string input = "{\\rtf1 ";
    for (int i = 0; i < 1000; ++i) {
        input += "p" + std::to_string(i) + "\\par ";
    }
    input += "}";
    // The second limit is the one under test. At 1u << 20, or 1048576 items, the 1000 short
    // paragraphs fit easily; the same input is then read with 100.
    const StyledDocument whole = RtfReader::read(input, ReadLimits{256, 1u << 20});
    EXPECT_FALSE(whole.truncated);
    EXPECT_EQ(whole.blocks.size(), 1000u);
    const StyledDocument cut = RtfReader::read(input, ReadLimits{256, 100});
    EXPECT_TRUE(cut.truncated);
    EXPECT_LE(cut.blocks.size(), 100u);
    // Stops the test before blocks[0] is touched; the reader must keep the start of the document,
    // not drop it all.
    ASSERT_FALSE(cut.blocks.empty());
    EXPECT_EQ(cut.blocks[0].paragraph()->text(), "p0");
    // The same bound holds for a file that is not RTF.
    EXPECT_TRUE(RtfReader::read(repeat("line\n", 1000), ReadLimits{256, 100}).truncated);
}

TEST(BadInputLimits, FootnotesCountTowardsTheSameLimit) {
    const std::string input = "{\\rtf1 " + repeat("a\\par{\\footnote b}", 1000) + "}";
    const StyledDocument cut = RtfReader::read(input, ReadLimits{256, 100});
    EXPECT_TRUE(cut.truncated);
    std::size_t items = 0;
    for (const Paragraph* p : test::paragraphsOf(cut)) {
        // A paragraph counts as one item and each of its runs as another, so a paragraph with a
        // single run costs two.
        items += 1 + p->runs.size();
    }
    EXPECT_LE(items, 100u);
    // The lower bound shows that the reader uses its allowance almost fully before it stops: 91 to
    // 100 items pass.
    EXPECT_GT(items, 90u);
}

TEST(BadInputLimits, LargeInputsReadWhole) {
    // 100 MB in the verbose way word processors write, a few runs a paragraph.
    const std::string unit =
        R"(\pard\plain\ltrpar\ql\li0\ri0\sa200\sl276\slmult1\widctlpar\f0\fs24 )"
        R"({\rtlch\fcs1\af0\ltrch\fcs0\b\insrsid1234567 bold}{\rtlch\fcs1\af0\ltrch\fcs0 )"
        R"(\insrsid1234567 a line of plain text that goes on for a while\par })";
    // 100u << 20 is 104857600 bytes, and the division rounds down to whole units. Each unit holds
    // one \par, so n is also the number of blocks expected.
    const std::size_t n = (100u << 20) / unit.size();
    const std::string input = "{\\rtf1 " + repeat(unit, n) + "}";
    const StyledDocument doc = RtfReader::read(input);
    EXPECT_FALSE(doc.truncated);
    ASSERT_EQ(doc.blocks.size(), n);
    const Paragraph* last = doc.blocks.back().paragraph();
    ASSERT_NE(last, nullptr);
    // The blank after \insrsid1234567 ends the control word and is not text, hence "bolda" without
    // a space. Bold and plain text differ in format, which makes two runs.
    EXPECT_EQ(last->text(), "bolda line of plain text that goes on for a while");
    EXPECT_EQ(last->runs.size(), 2u);
}

} // namespace
} // namespace tb::rtf
