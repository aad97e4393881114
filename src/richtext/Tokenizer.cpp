/*
 * Walks the input once with pos_, choosing by the byte there: next builds the plain tokens itself
 * and hands over to controlWord or hex after a backslash. Text and binary tokens are views into
 * the input, so its bytes must outlive them. Once the input is used up, next keeps giving End.
 */
#include "Tokenizer.h"

#include "Ascii.h"

#include <algorithm>
#include <array>
#include <limits>

namespace tb::rtf {
namespace {

// The bytes that end a run of text; a table, since runs of picture data are long.
constexpr std::array<bool, 256> Special = [] {
    std::array<bool, 256> special{};
    for (const char c : {'\\', '{', '}', '\r', '\n'}) {
        special[static_cast<unsigned char>(c)] = true;
    }
    return special;
}();

bool special(char c) {
    return Special[static_cast<unsigned char>(c)];
}

Token tokenOf(Token::Kind kind) {
    Token token;
    token.kind = kind;
    return token;
}

// Longer names exist in no version of RTF; reading them as unknown keeps lookups cheap.
constexpr std::size_t MaxWordName = 32;

} // namespace

Tokenizer::Tokenizer(std::string_view input) : in_(input) {
    // Without a brace, find gives npos, which min turns into the size, so the first token is End.
    pos_ = std::min(in_.find('{'), in_.size());
}

Token Tokenizer::next() {
    while (pos_ < in_.size()) {
        const char c = in_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            return tokenOf(Token::Kind::GroupOpen);
        case '}':
            ++pos_;
            return tokenOf(Token::Kind::GroupClose);
        case '\r':
        case '\n':
            ++pos_;
            continue;
        case '\\': {
            // A lone backslash as the last byte gives End, not a Symbol.
            if (++pos_ >= in_.size()) {
                return Token{};
            }
            const char s = in_[pos_];
            if (isLetter(static_cast<unsigned char>(s))) {
                return controlWord();
            }
            ++pos_;
            if (s == '\'') {
                return hex();
            }
            // Escaped braces and line ends land here, so they neither open or close a group nor
            // get skipped.
            Token token = tokenOf(Token::Kind::Symbol);
            token.symbol = s;
            return token;
        }
        default: {
            const std::size_t start = pos_;
            while (pos_ < in_.size() && !special(in_[pos_])) {
                ++pos_;
            }
            Token token = tokenOf(Token::Kind::Text);
            token.text = in_.substr(start, pos_ - start);
            return token;
        }
        }
    }
    return Token{};
}

Token Tokenizer::controlWord() {
    const std::size_t start = pos_;
    while (pos_ < in_.size() && isLetter(static_cast<unsigned char>(in_[pos_]))) {
        ++pos_;
    }
    std::string_view name = in_.substr(start, pos_ - start);
    // The letters are already passed, so an overlong name leaves no text behind.
    if (name.size() > MaxWordName) {
        name = {};
    }
    bool negative = false;
    // A minus counts only before a digit: \li-360 gives -360, while \b-x leaves "-x" as text.
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' &&
        isDigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
        negative = true;
        ++pos_;
    }
    Token token = tokenOf(Token::Kind::ControlWord);
    std::int64_t value = 0;
    constexpr std::int64_t Limit = std::numeric_limits<std::int32_t>::max();
    while (pos_ < in_.size() && isDigit(static_cast<unsigned char>(in_[pos_]))) {
        token.hasParam = true;
        // Clamping at each digit keeps the 64-bit product from overflowing: 99999999999 ends as
        // 2147483647.
        value = std::min(Limit, value * 10 + (in_[pos_] - '0'));
        ++pos_;
    }
    // One blank belongs to the word; a second is text. For \bin it must go before the data is
    // measured.
    if (pos_ < in_.size() && in_[pos_] == ' ') {
        ++pos_;
    }
    token.param = static_cast<std::int32_t>(negative ? -value : value);
    token.word = lookupWord(name);
    if (token.word == Word::Bin) {
        // A negative or missing count takes no bytes, and \bin5 with three bytes left takes three.
        const std::size_t n = std::min<std::size_t>(
            static_cast<std::size_t>(std::max(token.param, 0)), in_.size() - pos_);
        token.kind = Token::Kind::Binary;
        token.text = in_.substr(pos_, n);
        pos_ += n;
    }
    return token;
}

Token Tokenizer::hex() {
    Token token = tokenOf(Token::Kind::Hex);
    int value = 0;
    int digits = 0;
    // Stops after two digits: \'e9a gives 14 * 16 + 9 = 233 and leaves "a" as text.
    while (digits < 2 && pos_ < in_.size() && isHex(static_cast<unsigned char>(in_[pos_]))) {
        value = value * 16 + hexValue(static_cast<unsigned char>(in_[pos_++]));
        ++digits;
    }
    token.param = value;
    token.hasParam = digits > 0;
    return token;
}

} // namespace tb::rtf
