#pragma once

#include "ControlWords.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tb::rtf {

// One piece of RTF's syntax.
struct Token {
    enum class Kind : std::uint8_t {
        End,
        GroupOpen,
        GroupClose,
        ControlWord, // word, param, hasParam
        Symbol,      // a backslash and the character after it: symbol
        Hex,         // \'hh: param is the byte; hasParam false when no hex digit followed
        Binary,      // \binN: text is the N bytes after it
        Text,        // text: bytes up to the next brace, backslash or line end
    };
    Kind kind = Kind::End;
    Word word = Word::Unknown;
    std::int32_t param = 0;
    bool hasParam = false;
    char symbol = 0;
    std::string_view text;
};

// Cuts RTF bytes into tokens. Line ends outside control words are not text in RTF and are
// passed over; a control word's parameter saturates at the bounds of 32 bits, and \bin takes
// its bytes with it, whatever they hold.
class Tokenizer {
public:
    // Reading starts at the first brace: only a byte-order mark or blanks come before it.
    explicit Tokenizer(std::string_view input);

    Token next();

private:
    Token controlWord();
    Token hex();

    std::string_view in_;
    std::size_t pos_ = 0;
};

} // namespace tb::rtf
