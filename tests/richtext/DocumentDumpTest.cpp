// The two forms tunebank-rtf prints.
#include "ReadHelpers.h"

#include <gtest/gtest.h>

namespace tb::rtf {
namespace {

// An empty cell still adds its separator, so the third, empty cell leaves a trailing tab: "a",
// "b1\nb2\nb3" and "" join to "a\tb1\nb2\nb3\t". In the second row the nested row n1, n2 comes out
// first as a line of its own inside the outer cell, and the tab that ends that cell therefore
// starts the next line.
TEST(DumpText, TablesAreRowsOfTabbedCells) {
    const auto doc = RtfReader::read(
        R"({\rtf1 top\par\trowd\cellx1\cellx2\cellx3)"
        R"(\intbl a\cell b1\par b2\line b3\cell\cell\row)"
        R"(\intbl\itap2 n1\nestcell n2\nestcell{\*\nesttableprops\trowd\cellx1\cellx2\nestrow})"
        R"(\intbl\itap1 \cell c\cell\cell\row\pard end})");
    // A cell's paragraphs, line breaks and nested rows keep their lines.
    EXPECT_EQ(dumpText(doc), "top\na\tb1\nb2\nb3\t\nn1\tn2\n\tc\t\nend\n");
}

// Both colour words use index 1, the entry after the empty one, so text and background are #FF0010
// (blue 16 is 0x10). The text after the group keeps \f0\fs21 from outside it, 21 half-points
// printed as 10.5. The picture adds no run, and the empty last paragraph still gets its object.
TEST(DumpRuns, OneObjectAParagraph) {
    const auto doc =
        RtfReader::read(R"({\rtf1{\fonttbl{\f0 Arial;}}{\colortbl;\red255\green0\blue16;})"
                        R"(\qc\f0\fs21 {\b\i\ul\strike\cf1\highlight1 "quoted"\tab\\} plain\par)"
                        R"(\pard\plain\qj x{\pict\pngblip 0102}\par\qr\par})");
    EXPECT_EQ(
        dumpRuns(doc),
        R"({"align":"center","runs":[)"
        R"({"text":"\"quoted\"\t\\","bold":true,"italic":true,"underline":true,)"
        R"("strike":true,"size":10.5,"font":"Arial","color":"#FF0010","background":"#FF0010"},)"
        R"({"text":" plain","bold":false,"italic":false,"underline":false,"strike":false,)"
        R"("size":10.5,"font":"Arial","color":null,"background":null}]})"
        "\n"
        R"({"align":"justify","runs":[{"text":"x","bold":false,"italic":false,)"
        R"("underline":false,"strike":false,"size":12,"font":"Arial","color":null,)"
        R"("background":null}]})"
        "\n"
        R"({"align":"right","runs":[]})"
        "\n");
}

TEST(DumpRuns, ControlCharactersEscaped) {
    StyledDocument doc;
    Paragraph p;
    // The hex escape ends at the next backslash; with the b straight after it, it would read as
    // \x01b.
    p.runs.push_back(rtf::Run{std::string("a\x01\nb"), CharFormat{}, -1});
    doc.blocks.push_back(Block{p});
    EXPECT_EQ(dumpRuns(doc),
              R"({"align":"left","runs":[{"text":"a\u0001\nb","bold":false,"italic":false,)"
              R"("underline":false,"strike":false,"size":12,"font":null,"color":null,)"
              R"("background":null}]})"
              "\n");
}

} // namespace
} // namespace tb::rtf
