#include "CharacterDecoder.h"

namespace tb::rtf {

void CharacterDecoder::reset() {
    dropLead();
    fallback_ = 0;
    endFallbackPair();
}

void CharacterDecoder::endFallbackPair() {
    fallbackPair_ = false;
    skipTrail_ = false;
}

bool CharacterDecoder::consumeFallback() {
    if (fallback_ > 0) {
        --fallback_;
        return true;
    }
    return false;
}

// \uc counts bytes, so a double-byte fallback needs \uc2. Some writers count characters
// instead; a pair the count cuts in two is skipped whole, never shown as its trail byte.
void CharacterDecoder::skipFallbackByte(unsigned char b, const CodePage& page) {
    if (skipTrail_) {
        skipTrail_ = false;
        return;
    }
    --fallback_;
    if (fallbackPair_) {
        fallbackPair_ = false;
    } else if (page.leadByte(b)) {
        fallbackPair_ = true;
    }
    if (fallback_ == 0 && fallbackPair_) {
        fallbackPair_ = false;
        skipTrail_ = true;
    }
}

Characters CharacterDecoder::byte(unsigned char b, const CodePage& page) {
    if (lead_ >= 0) {
        const auto lead = static_cast<unsigned char>(lead_);
        lead_ = -1;
        return emit(page.decode(lead, b));
    }
    if (page.leadByte(b)) {
        lead_ = b;
        return {};
    }
    return emit(page.decode(b));
}

Characters CharacterDecoder::character(char32_t c) {
    if (consumeFallback()) {
        return {};
    }
    dropLead();
    return emit(c);
}

Characters CharacterDecoder::unicode(std::int32_t param, std::uint8_t skip, const CodePage& page) {
    if (consumeFallback()) {
        return {};
    }
    dropLead();
    char32_t c = param < 0 ? static_cast<char32_t>(param + 65536) : static_cast<char32_t>(param);
    if (c > 0x10FFFF) {
        c = 0xFFFD;
    }
    // Set before the surrogate branches return, so each half of a pair skips its own fallback.
    fallback_ = skip;
    Characters out;
    if (c >= 0xD800 && c <= 0xDBFF) {
        if (high_ != 0) {
            out.push(0xFFFD);
        }
        high_ = c;
        return out;
    }
    if (c >= 0xDC00 && c <= 0xDFFF) {
        // D83D then DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600; a low half with no high half
        // waiting becomes U+FFFD.
        out.push(high_ != 0 ? 0x10000 + ((high_ - 0xD800) << 10) + (c - 0xDC00) : 0xFFFD);
        high_ = 0;
        return out;
    }
    // Symbol fonts keep their glyphs at U+F020..U+F0FF; their Unicode twins read anywhere.
    if ((page.number() == CodePage::Symbol || page.number() == CodePage::Dingbats) && c >= 0xF020 &&
        c <= 0xF0FF) {
        c = page.decode(static_cast<unsigned char>(c - 0xF000));
    }
    return emit(c);
}

Characters CharacterDecoder::emit(char32_t c) {
    Characters out;
    if (high_ != 0) {
        high_ = 0;
        out.push(0xFFFD);
    }
    out.push(c);
    return out;
}

} // namespace tb::rtf
