/*
 * Checks the credit line that a double click on Label3 writes into Label4, built from the key in
 * txtText1. Each test gets a fresh form loaded from an example disc and either sets a key or keeps
 * the one the form holds. It then compares the caption and CreditKey, which is the key repeated k
 * times to cover the 18 characters of CreditCipher.
 */
#include "DiscWindow.h"
#include "text/Text.h"

#include <gtest/gtest.h>
#include <string>

namespace tb {
namespace {

using testing::DiscWindow;
using testing::TempDir;

class AuthorCreditTest : public ::testing::Test {
protected:
    AuthorCreditTest() {
        testing::writeExampleDisc(disc);
        dw.load();
    }

    std::string creditFor(const std::string& key) {
        w.txtText1.setText(key);
        w.Label3.dblClick();
        return w.Label4.caption();
    }

    // Declared in order of need: dw is built from disc, and w refers into dw.
    TempDir disc;
    DiscWindow dw{disc};
    frmMP3& w = dw.w;
};

TEST_F(AuthorCreditTest, DesignKeyRevealsTheCredit) {
    EXPECT_FALSE(w.Label4.visible());
    EXPECT_FALSE(w.txtText1.visible());
    w.Label3.dblClick();
    EXPECT_EQ(w.Label4.caption(), "Author: Tunebank Team 2026");
    EXPECT_TRUE(w.Label4.visible());
    EXPECT_TRUE(w.txtText1.visible());
    EXPECT_EQ(w.CreditCipher.size(), 18u);
    EXPECT_EQ(text::length(w.txtText1.text()), 6u);
    EXPECT_EQ(w.CreditKey, w.txtText1.text() + w.txtText1.text() + w.txtText1.text() +
                               w.txtText1.text()); // k = 18 / 6 + 1 = 4
    EXPECT_EQ(w.Label4.left(), 120);
    EXPECT_EQ(w.Label4.top(), 60);

    // Again, without an edit: the same caption, not a doubled one.
    w.Label3.dblClick();
    EXPECT_EQ(w.Label4.caption(), "Author: Tunebank Team 2026");
}

// The ties show the rounding: n = 4 gives 5.5 and k = 6, n = 12 gives 2.5 and k = 2, n = 36 gives
// 1.5 and k = 2.
TEST_F(AuthorCreditTest, KeyRepeatsForEveryKeyLength) {
    // k = 18 / n + 1, rounded half to even.
    const int expectedK[41] = {0, 19, 10, 7, 6, 5, 4, 4, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                               2, 2,  2,  2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1};
    for (std::size_t n = 1; n <= 40; ++n) {
        SCOPED_TRACE("key of " + std::to_string(n) + " characters");
        std::string key;
        for (std::size_t j = 0; j < n; ++j) {
            key += static_cast<char>('a' + j % 26);
        }
        const std::string caption = creditFor(key);
        const auto k = static_cast<std::size_t>(expectedK[n]);
        EXPECT_EQ(w.CreditKey.size(), k * n);
        // From 37 characters on one copy is enough, as the key alone already outruns the cipher.
        EXPECT_GE(w.CreditKey.size(), 18u);
        std::string repeated;
        for (std::size_t j = 0; j < k; ++j) {
            repeated += key;
        }
        EXPECT_EQ(w.CreditKey, repeated);
        EXPECT_EQ(caption.size(), 8u + 18u);
    }
}

TEST_F(AuthorCreditTest, LengthCountsCharactersOfTheKey) {
    // Counting bytes instead would give n = 8 and k = 3, a CreditKey of only 12 characters.
    creditFor("\u00ff\u00ff\u00ff\u00ff"); // 4 characters in 8 bytes: k = 6
    EXPECT_EQ(text::length(w.CreditKey), 24u);
    // Codes above 126 come out as spaces.
    EXPECT_EQ(w.Label4.caption(), "Author:                   ");
}

TEST_F(AuthorCreditTest, EmptyKeyBecomesOneSpace) {
    const std::string caption = creditFor("");
    EXPECT_EQ(w.txtText1.text(), " ");
    // The single space counts as n = 1, so k = 18 / 1 + 1 = 19.
    EXPECT_EQ(w.CreditKey, std::string(19, ' '));
    EXPECT_EQ(caption, "Author:  0\"   !&  !       ");
    w.Label3.dblClick(); // the box keeps its space
    EXPECT_EQ(w.txtText1.text(), " ");
    EXPECT_EQ(w.Label4.caption(), caption);
}

TEST_F(AuthorCreditTest, OtherKeysGiveOtherPrintableCharacters) {
    EXPECT_EQ(creditFor("abc"), "Author: HreW`Kbh FcKa )\"0 ");
    EXPECT_EQ(w.CreditKey.size(), 21u);
    for (const char* key :
         {"Melody", "x", "\u20ac\u20ac", "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~"}) {
        const std::string caption = creditFor(key);
        EXPECT_EQ(text::length(caption), 26u) << key;
        // Starts past the 8 characters of "Author: ". A byte of a multi-byte character would fall
        // outside 32 to 126, so passing also shows that each character is one byte.
        for (std::size_t i = 8; i < caption.size(); ++i) {
            EXPECT_GE(caption[i], 32) << key;
            EXPECT_LE(caption[i], 126) << key;
        }
        EXPECT_NE(caption, "Author: Tunebank Team 2026") << key;
    }
}

TEST_F(AuthorCreditTest, EscHidesTheCreditUntilTheNextDoubleClick) {
    w.Label3.dblClick();
    w.Label1[0].click();
    w.lstList.mouseDown(buttons::Left);
    w.lstList.keyPress(KeyEscape);
    EXPECT_FALSE(w.Label4.visible());
    EXPECT_FALSE(w.txtText1.visible());
    // Esc only hides the two controls; the caption stays as it was.
    EXPECT_EQ(w.Label4.caption(), "Author: Tunebank Team 2026");
    w.Label3.dblClick();
    EXPECT_TRUE(w.Label4.visible());
    EXPECT_TRUE(w.txtText1.visible());
}

} // namespace
} // namespace tb
