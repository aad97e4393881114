/*
 * Checks the two texts made from one caption: the drawn one keeps its ampersands for Qt and has LF
 * for each line break, while the spoken one loses the access key markers and has a blank for each
 * break.
 */
#include "views/qt/CaptionText.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

using testing::PrintTo;

struct CaptionCase {
    const char* name;
    const char* caption;
    const char* drawn;  // as handed to Qt's mnemonic drawing
    const char* spoken; // as a screen reader says it
};

// CR LF has to count as one break, or the drawn caption would get an empty line. A marker at the
// end also takes the blank before it out of the spoken text, so "Rock &" is read as "Rock".
const CaptionCase Cases[] = {
    {"AccessKeyMarkerIsNotSpoken", "&Rock", "&Rock", "Rock"},
    {"DoubledAmpersandIsOneAmpersand", "R&&B Nights", "R&&B Nights", "R&B Nights"},
    {"TrailingMarkerShowsNothing", "Rock &", "Rock &", "Rock"},
    {"CrLfBreaksTheLine", "Songs for the\r\nLong Dusk", "Songs for the\nLong Dusk",
     "Songs for the Long Dusk"},
    {"LoneCrOrLfBreaksTheLineToo", "A\rB\nC", "A\nB\nC", "A B C"},
    {"NonAsciiKeepsItsCharacters", "Caf\xC3\xA9 &\xC3\x89t\xC3\xA9",
     "Caf\xC3\xA9 &\xC3\x89t\xC3\xA9", "Caf\xC3\xA9 \xC3\x89t\xC3\xA9"},
};

class CaptionTextTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(CaptionTextTest, DrawnAndSpokenForms) {
    const CaptionCase& c = GetParam();
    EXPECT_EQ(captionForDrawing(c.caption), QString::fromUtf8(c.drawn));
    EXPECT_EQ(captionAsPlainText(c.caption), QString::fromUtf8(c.spoken));
}

INSTANTIATE_TEST_SUITE_P(Captions, CaptionTextTest, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace tb
