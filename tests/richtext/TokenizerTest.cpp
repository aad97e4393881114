// The tokenizer: RTF's syntax cut into groups, control words with their parameters, symbols,
// hex bytes, binary data and runs of text.
#include "richtext/Tokenizer.h"

#include <gtest/gtest.h>
#include <string>

namespace tb::rtf {
namespace {

using namespace std::string_literals;

// Every token until the end, one a line: "{", "}", "\word" (a recognised word; "\?" for others)
// with its parameter, "sym X", "hex HH" ("hex" without digits), "bin[N] bytes", "text bytes".
std::string tokensOf(std::string_view rtf) {
    Tokenizer tokenizer(rtf);
    std::string out;
    // End stops the loop before the switch, so it adds no line to the output.
    for (Token t = tokenizer.next(); t.kind != Token::Kind::End; t = tokenizer.next()) {
        switch (t.kind) {
        case Token::Kind::GroupOpen:
            out += "{";
            break;
        case Token::Kind::GroupClose:
            out += "}";
            break;
        case Token::Kind::ControlWord:
            // A recognised word is printed as its enum number; the expected strings get the same
            // number through word(), so reordering the enum breaks no row.
            out +=
                t.word == Word::Unknown ? "\\?" : "\\w" + std::to_string(static_cast<int>(t.word));
            if (t.hasParam) {
                out += " " + std::to_string(t.param);
            }
            break;
        case Token::Kind::Symbol:
            out += "sym "s + t.symbol;
            break;
        case Token::Kind::Hex:
            // The value is printed in decimal: \'e9 is 14 * 16 + 9 = 233.
            out += t.hasParam ? "hex " + std::to_string(t.param) : "hex";
            break;
        case Token::Kind::Binary:
            out += "bin[" + std::to_string(t.text.size()) + "] " + std::string(t.text);
            break;
        case Token::Kind::Text:
            out += "text " + std::string(t.text);
            break;
        case Token::Kind::End:
            break;
        }
        out += "\n";
    }
    return out;
}

// Must match the ControlWord line of tokensOf exactly. A null param means that the word had none,
// which differs from a parameter of 0.
std::string word(Word w, const char* param = nullptr) {
    return "\\w" + std::to_string(static_cast<int>(w)) + (param ? " "s + param : "") + "\n";
}

// After "\bin4 " the four bytes }{\x are data and the next brace closes the group; \bin99 with two
// bytes left yields those two. Parameters too large for an int stop at 2147483647 or -2147483647.
// In \'A\'zz the first escape has one digit and gives 10, while the second has none and leaves zz
// as text. A backslash before a line feed is a symbol whose character is that line feed, hence the
// blank line in the expected output.
TEST(Tokenizer, CutsTheSyntax) {
    struct Case {
        const char* name;
        std::string rtf;
        std::string tokens;
    } cases[] = {
        {"StartsAtTheFirstBrace", "\xEF\xBB\xBF \r\n{}", "{\n}\n"},
        {"WordWithParameterAndItsSpace", "{\\fs20 x}",
         "{\n" + word(Word::FontSize, "20") + "text x\n}\n"},
        {"OnlyOneSpaceIsEaten", "{\\b  x}", "{\n" + word(Word::Bold) + "text  x\n}\n"},
        {"DigitsEndTheWordWithoutSpace", "{\\fs20x}",
         "{\n" + word(Word::FontSize, "20") + "text x\n}\n"},
        {"NegativeParameter", "{\\fi-360}", "{\n" + word(Word::FirstIndent, "-360") + "}\n"},
        {"MinusWithoutDigitsIsText", "{\\b-x}", "{\n" + word(Word::Bold) + "text -x\n}\n"},
        {"ParameterSaturates", "{\\fs99999999999 \\fi-99999999999}",
         "{\n" + word(Word::FontSize, "2147483647") + word(Word::FirstIndent, "-2147483647") +
             "}\n"},
        {"UnknownAndOverlongWords", "{\\foobar \\" + std::string(40, 'b') + " }",
         "{\n\\?\n\\?\n}\n"},
        {"Symbols", "{\\~\\*\\{\\\\\\\n}", "{\nsym ~\nsym *\nsym {\nsym \\\nsym \n\n}\n"},
        {"HexBytes", "{\\'e9\\'A\\'zz}", "{\nhex 233\nhex 10\nhex\ntext zz\n}\n"},
        {"LineEndsAreNotText", "{a\r\nb\nc}", "{\ntext a\ntext b\ntext c\n}\n"},
        {"BinaryTakesItsBytes", "{\\bin4 }{\\x}", "{\nbin[4] }{\\x\n}\n"},
        {"BinaryCutByTheEnd", "{\\bin99 ab", "{\nbin[2] ab\n"},
        {"NegativeBinaryLengthTakesNothing", "{\\bin-5 b}", "{\nbin[0] \ntext b\n}\n"},
        {"BackslashAtTheEnd", "{a\\", "{\ntext a\n"},
    };
    // Whole listings are compared, so an extra, missing or split token fails the row as well as a
    // wrong one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tokensOf(c.rtf), c.tokens);
    }
}

} // namespace
} // namespace tb::rtf
