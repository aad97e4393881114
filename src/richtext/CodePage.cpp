/*
 * Turns single bytes and lead/trail pairs into Unicode code points, with tables chosen by page
 * number. The number can come from a charset, a font name or a page number put through canonical;
 * get then pairs it with its tables. The resulting object only points at static arrays, so copying
 * it is cheap. In text, leadByte tells which decode applies: a lead byte goes with its trail to
 * the two-byte form, any other byte goes alone to the one-byte form. Symbol bytes and pairs
 * without a character give U+FFFD instead of an error.
 */
#include "CodePage.h"

#include "Ascii.h"
#include "CodePageTables.h"

#include <utility>

namespace tb::rtf {
namespace {

constexpr char32_t Replacement = 0xFFFD;

// The Symbol font's layout from 0x20 on, as its Unicode equivalents; 0 where it has no glyph.
constexpr char16_t SymbolLow[0x60] = {
    0x0020, 0x0021, 0x2200, 0x0023, 0x2203, 0x0025, 0x0026, 0x220B, // 0x20
    0x0028, 0x0029, 0x2217, 0x002B, 0x002C, 0x2212, 0x002E, 0x002F, //
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037, // 0x30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F, //
    0x2245, 0x0391, 0x0392, 0x03A7, 0x0394, 0x0395, 0x03A6, 0x0393, // 0x40
    0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F, //
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, // 0x50
    0x039E, 0x03A8, 0x0396, 0x005B, 0x2234, 0x005D, 0x22A5, 0x005F, //
    0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3, // 0x60
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, //
    0x03C0, 0x03B8, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03D6, 0x03C9, // 0x70
    0x03BE, 0x03C8, 0x03B6, 0x007B, 0x007C, 0x007D, 0x223C, 0,      //
};
// The upper half starts at 0xA0, since the layout has nothing in 0x80..0x9F. The bullet byte 0xB7
// is entry 0x17, which holds U+2022.
constexpr char16_t SymbolHigh[0x60] = {
    0x20AC, 0x03D2, 0x2032, 0x2264, 0x2044, 0x221E, 0x0192, 0x2663, // 0xA0
    0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193, //
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, // 0xB0
    0x00F7, 0x2260, 0x2261, 0x2248, 0x2026, 0x23D0, 0x23AF, 0x21B5, //
    0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229, // 0xC0
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, //
    0x2220, 0x2207, 0x00AE, 0x00A9, 0x2122, 0x220F, 0x221A, 0x22C5, // 0xD0
    0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3, //
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, // 0xE0
    0x239D, 0x23A1, 0x23A2, 0x23A3, 0x23A7, 0x23A8, 0x23A9, 0x23AA, //
    0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F, // 0xF0
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0,      //
};

// Dingbat fonts are mostly pictures with no Unicode twin; these are the ones list bullets use.
struct Dingbat {
    unsigned char byte;
    char16_t character;
};
constexpr Dingbat DingbatBullets[] = {
    {0x4A, 0x263A}, {0x6C, 0x25CF}, {0x6E, 0x25A0}, {0x6F, 0x25A1}, {0x71, 0x2751},
    {0x75, 0x25C6}, {0x76, 0x2756}, {0x9F, 0x2022}, {0xA7, 0x25AA}, {0xD8, 0x27A2},
    {0xFB, 0x2717}, {0xFC, 0x2713}, {0xFD, 0x2612}, {0xFE, 0x2611},
};

// One row per page. A null pairs marks a single-byte page, and a null high marks the two symbol
// pages, which decode handles before it touches high_.
struct Entry {
    int number;
    const char16_t* high;
    const char16_t* pairs;
};

constexpr Entry Pages[] = {
    {1250, tables::Cp1250, nullptr},
    {1251, tables::Cp1251, nullptr},
    {1252, tables::Cp1252, nullptr},
    {1253, tables::Cp1253, nullptr},
    {1254, tables::Cp1254, nullptr},
    {1255, tables::Cp1255, nullptr},
    {1256, tables::Cp1256, nullptr},
    {1257, tables::Cp1257, nullptr},
    {1258, tables::Cp1258, nullptr},
    {874, tables::Cp874, nullptr},
    {437, tables::Cp437, nullptr},
    {850, tables::Cp850, nullptr},
    {10000, tables::Cp10000, nullptr},
    {932, tables::Cp932High, tables::Cp932Pairs},
    {936, tables::Cp936High, tables::Cp936Pairs},
    {949, tables::Cp949High, tables::Cp949Pairs},
    {950, tables::Cp950High, tables::Cp950Pairs},
    {CodePage::Symbol, nullptr, nullptr},
    {CodePage::Dingbats, nullptr, nullptr},
};

const Entry* find(int number) {
    for (const Entry& entry : Pages) {
        if (entry.number == number) {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

CodePage CodePage::get(int number) {
    const Entry* entry = find(number);
    if (entry == nullptr) {
        // 1252 is itself a row of Pages, so this second search succeeds and entry can be
        // dereferenced below.
        entry = find(1252);
    }
    return CodePage(entry->number, entry->high, entry->pairs);
}

bool CodePage::known(int number) {
    return find(number) != nullptr;
}

// A number with no alias comes back unchanged, known or not, so known or the fallback in get still
// has to judge it.
int CodePage::canonical(int number) {
    static constexpr std::pair<int, int> Aliases[] = {
        {10001, 932}, {10002, 950}, {10003, 949}, {10008, 936}, {20936, 936}, {51949, 949},
    };
    for (const auto& [alias, page] : Aliases) {
        if (alias == number) {
            return page;
        }
    }
    return number;
}

int CodePage::forCharset(int charset) {
    // \fcharset values as Windows defines them; the Mac CJK sets read as their Windows twins.
    struct Charset {
        int charset;
        int page;
    };
    static constexpr Charset Charsets[] = {
        {0, 1252},   {2, Symbol}, {77, 10000}, {78, 932},   {79, 949},   {80, 936},
        {81, 950},   {128, 932},  {129, 949},  {134, 936},  {136, 950},  {161, 1253},
        {162, 1254}, {163, 1258}, {177, 1255}, {178, 1256}, {186, 1257}, {204, 1251},
        {222, 874},  {238, 1250}, {254, 437},  {255, 437},
    };
    for (const Charset& c : Charsets) {
        if (c.charset == charset) {
            return c.page;
        }
    }
    return 0;
}

// Symbol must match as the whole name, while the dingbat families match by prefix, so that
// "Wingdings 2" counts as Dingbats too.
int CodePage::forSymbolFont(std::string_view name) {
    if (equalsIgnoringCase(name, "Symbol")) {
        return Symbol;
    }
    for (std::string_view family : {"Wingdings", "Webdings", "Zapf Dingbats", "ZapfDingbats"}) {
        if (startsWithIgnoringCase(name, family)) {
            return Dingbats;
        }
    }
    return 0;
}

// Only a double-byte page has lead bytes. In page 932 the bytes 0xA0..0xDF stand alone between two
// lead ranges, so 0xB1 is a whole character there but starts a pair in 936.
bool CodePage::leadByte(unsigned char byte) const {
    if (pairs_ == nullptr || byte < 0x81 || byte > 0xFE) {
        return false;
    }
    if (number_ == 932) {
        return byte <= 0x9F || (byte >= 0xE0 && byte <= 0xFC);
    }
    return true;
}

char32_t CodePage::decode(unsigned char byte) const {
    // The symbol pages must leave through this branch: their high_ is null, and their bytes below
    // 0x80 are not ASCII. In Symbol 0x61 gives alpha, U+03B1.
    if (number_ == Symbol || number_ == Dingbats) {
        if (number_ == Symbol) {
            char16_t c = 0;
            if (byte >= 0x20 && byte < 0x80) {
                c = SymbolLow[byte - 0x20];
            } else if (byte >= 0xA0) {
                c = SymbolHigh[byte - 0xA0];
            }
            return c != 0 ? c : Replacement;
        }
        for (const Dingbat& d : DingbatBullets) {
            if (d.byte == byte) {
                return d.character;
            }
        }
        // Where the font itself lives on Windows, so a viewer that has it still shows the glyph.
        return byte < 0x20 ? Replacement : 0xF000 + byte;
    }
    if (byte < 0x80) {
        return byte;
    }
    // Index 0 is byte 0x80 and index 127 is byte 0xFF, so every byte that gets here stays inside
    // the 128 entries.
    return high_[byte - 0x80];
}

char32_t CodePage::decode(unsigned char lead, unsigned char trail) const {
    // These checks keep the index inside the table: a lead below 0x81 or a trail below 0x40 would
    // make it wrong or negative.
    if (!leadByte(lead) || trail < tables::PairTrailFirst || trail > 0xFE) {
        return Replacement;
    }
    // Each lead byte owns a row of 191 characters. For lead 0x82 and trail 0xA0 the index is 1 *
    // 191 + 0x60 = 287.
    const char16_t c =
        pairs_[(lead - 0x81) * tables::PairTrailCount + (trail - tables::PairTrailFirst)];
    return c == tables::PairHole ? Replacement : c;
}

} // namespace tb::rtf
