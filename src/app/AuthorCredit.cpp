// The hidden credit behind the corner label.
#include "frmMP3.h"
#include "text/Numbers.h"
#include "text/Text.h"

namespace tb {
namespace {

// The cipher has this many characters, so the key must be at least as long.
constexpr int CreditLength = 18;
constexpr std::int16_t CreditAddend = 49;

} // namespace

void frmMP3::Label3_dblClick() {
    txtText1.setVisible(true);
    CreditCipher =
        text::fromCode(74) + "!/;3I0+}L0I" + text::fromCode(49) + text::fromCode(118) + "kpct";
    // The loop below appends, so a key left from an earlier double click would stay in front.
    CreditKey.clear();
    if (txtText1.text().empty()) {
        txtText1.setText(" ");
    }
    const auto n = static_cast<double>(text::length(txtText1.text()));
    // The extra 1 covers the division's remainder: 4 typed characters give 18 / 4 + 1 = 5.5, so at
    // least 5 copies, or 20 key characters.
    const std::int16_t k = toInt16(CreditLength / n + 1);
    for (int j = 1; j <= k; ++j) {
        CreditKey += txtText1.text();
    }
    Label4.setCaption("Author: ");
    std::string caption = Label4.caption();
    for (int i = 1; i <= CreditLength; ++i) {
        const long c = text::codeAt(CreditCipher, i);
        const long d = text::codeAt(CreditKey, i);
        // A key code of 32 against a cipher code of 74 gives 32 + 49 - 74 = 7, which is not
        // printable and becomes a blank.
        long v = clamp16(static_cast<long long>(d) + CreditAddend - c);
        if (v < 32 || v > 126) {
            v = 32;
        }
        caption += text::fromCode(v);
    }
    Label4.setCaption(caption);
    Label4.setVisible(true);
}

} // namespace tb
