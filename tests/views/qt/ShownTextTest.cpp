// What the view hands Qt to lay out of text far longer than a control shows.
#include "views/qt/ShownText.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// A zero width space: it draws nothing but lets a line wrap, so a long unbroken run can be split
// without visible change.
const QChar Zw(0x200B);
const QChar Ellipsis(0x2026);

QString xs(qsizetype n) {
    return QString(n, QLatin1Char('x'));
}

struct Case {
    const char* name;
    QString text;
    QString shown;
};

class ShownPlainTextTest : public ::testing::TestWithParam<Case> {};

TEST_P(ShownPlainTextTest, Shows) {
    EXPECT_EQ(shownPlainText(GetParam().text), GetParam().shown);
}

const QString Smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
const QString Acute = QString::fromUtf8("\xCC\x81");         // a combining mark

// Runs are counted in UTF-16 units and a break goes in only when more text follows: 600 gives 256
// + 256 + 88, while exactly 256 stays whole. A break that would split a surrogate pair or part an
// accent from its letter moves behind it, as in 255 + 2 units. The 120,000 units of the long
// paragraph are cut at 33,333 * 3 + 1 = 100,000, and the next paragraph still follows.
INSTANTIATE_TEST_SUITE_P(
    ShownText, ShownPlainTextTest,
    ::testing::Values(
        Case{"ShortTextAsItIs", "two words\r\nand a line", "two words\r\nand a line"},
        Case{"LongRunBreaksEvery256", xs(600), xs(256) + Zw + xs(256) + Zw + xs(88)},
        Case{"BlankStartsANewRun", xs(200) + " " + xs(200), xs(200) + " " + xs(200)},
        Case{"LineEndStartsANewRun", xs(200) + "\r\n" + xs(200), xs(200) + "\r\n" + xs(200)},
        Case{"RunOfExactly256Unbroken", xs(256), xs(256)},
        Case{"NoBreakInsideASurrogatePair", xs(255) + Smile + "y", xs(255) + Smile + Zw + "y"},
        Case{"NoBreakBeforeAnAccent", xs(256) + Acute + "y", xs(256) + Acute + Zw + "y"},
        Case{"LongParagraphEndsInEllipsis", QString("ab ").repeated(40000) + "\nnext",
             QString("ab ").repeated(33333) + "a" + Ellipsis + "\nnext"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShownText, ParagraphFedInPiecesCountsAcrossThem) {
    ShownParagraph p;
    EXPECT_EQ(p.add(xs(200)), xs(200));
    // The first piece left a run of 200, so 56 more reach 256 and the other 44 start a new run.
    EXPECT_EQ(p.add(xs(100)), xs(56) + Zw + xs(44));
    EXPECT_FALSE(p.full());
    for (int i = 0; i < 1000; ++i) {
        // 300 units a turn, 300,000 in all, well past the 100,000 a paragraph shows.
        p.add(QString("ab ").repeated(100));
    }
    EXPECT_TRUE(p.full());
    EXPECT_EQ(p.add(u"more"), QString());
}

TEST(ShownText, FirstCharactersCountsCharactersNotBytes) {
    // The literal is split because a hex escape takes every hex digit after it, and b and c are
    // hex digits.
    EXPECT_EQ(firstCharacters("a\xC3\xA9"
                              "bc",
                              2),
              "a\xC3\xA9");
    EXPECT_EQ(firstCharacters("a\xC3\xA9"
                              "bc",
                              3),
              "a\xC3\xA9"
              "b");
    EXPECT_EQ(firstCharacters("abc", 3), "abc");
    EXPECT_EQ(firstCharacters("abc", 10), "abc");
    EXPECT_EQ(firstCharacters("", 10), "");
    EXPECT_EQ(firstCharacters("abc", 0), "");
}

} // namespace
} // namespace tb
