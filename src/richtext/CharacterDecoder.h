#pragma once

#include "CodePage.h"

#include <cstddef>
#include <cstdint>

namespace tb::rtf {

// The characters one piece of text gives: none, one, or a replacement for a surrogate left
// without its other half and then one.
class Characters {
public:
    void push(char32_t c) { chars_[size_++] = c; }
    const char32_t* begin() const { return chars_; }
    const char32_t* end() const { return chars_ + size_; }

private:
    char32_t chars_[2] = {};
    std::size_t size_ = 0;
};

// The text of a group as characters: bytes (written as themselves or as \'hh) in the current
// code page with its double-byte pairs, \u with the fallback after it skipped and its
// surrogate pairs joined, and the characters control words stand for.
class CharacterDecoder {
public:
    // A group's brace: a pending lead byte, fallback or surrogate does not reach past it.
    void reset();
    void dropLead() { lead_ = -1; }
    // Anything but a byte of text ends a fallback's double-byte pair.
    void endFallbackPair();
    // When fallback characters are still to be skipped, the control word or symbol that stands
    // for the next one is used up: true, and it is ignored.
    bool consumeFallback();
    // Nothing pending: a byte of plain text stands for itself.
    bool idle() const { return fallback_ == 0 && !skipTrail_ && lead_ < 0 && high_ == 0; }
    // The next byte is part of a fallback and goes unread (skipFallbackByte).
    bool inFallback() const { return fallback_ > 0 || skipTrail_; }

    void skipFallbackByte(unsigned char b, const CodePage& page);
    Characters byte(unsigned char b, const CodePage& page);
    // A character a control word or symbol stands for.
    Characters character(char32_t c);
    // \u with its parameter; skip is the group's \uc. A symbol font's private-use code point
    // reads as that font's character.
    Characters unicode(std::int32_t param, std::uint8_t skip, const CodePage& page);

private:
    Characters emit(char32_t c);

    std::size_t fallback_ = 0;  // Unicode fallback characters still to skip
    bool fallbackPair_ = false; // the last byte skipped was a double-byte lead
    bool skipTrail_ = false;    // the fallback ended inside a pair: its trail goes too
    int lead_ = -1;             // a double-byte lead waiting for its trail
    char32_t high_ = 0;         // a high surrogate waiting for its low half
};

} // namespace tb::rtf
