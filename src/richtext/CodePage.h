#pragma once

#include <cstdint>
#include <string_view>

namespace tb::rtf {

// A code page an RTF file can name, turning its bytes into Unicode code points. Besides the
// Windows and Mac pages there are two for fonts with the symbol charset: the Symbol font's own
// layout, and one for dingbat fonts that keeps their usual bullets readable.
class CodePage {
public:
    enum : int { Symbol = 42, Dingbats = 43 };

    // The page with this number, or Windows-1252 when the number names none the reader knows.
    static CodePage get(int number);
    static bool known(int number);
    // The number of the page that reads the bytes of page number: itself, or for the Mac
    // double-byte sets and the EUC forms of Chinese and Korean, which some files name, the
    // Windows page whose bytes read the same.
    static int canonical(int number);
    // The page an \fcharset value stands for; 0 when it names none (the document's page applies).
    static int forCharset(int charset);
    // Symbol or Dingbats for the symbol fonts every system has, by name; 0 for other fonts.
    static int forSymbolFont(std::string_view name);

    int number() const { return number_; }
    bool doubleByte() const { return pairs_ != nullptr; }
    bool leadByte(unsigned char byte) const;
    char32_t decode(unsigned char byte) const;
    char32_t decode(unsigned char lead, unsigned char trail) const;

private:
    CodePage(int number, const char16_t* high, const char16_t* pairs)
        : number_(number), high_(high), pairs_(pairs) {}

    int number_;
    const char16_t* high_;  // bytes 0x80..0xFF, null for the symbol pages
    const char16_t* pairs_; // double-byte pages only
};

} // namespace tb::rtf
