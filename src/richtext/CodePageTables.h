#pragma once

// Tables written by gen_codepage_tables.py. Single-byte pages give bytes 0x80..0xFF; double-byte
// pages give their non-lead bytes 0x80..0xFF and, for lead bytes 0x81..0xFE, one row of 191
// characters for trail bytes 0x40..0xFE with '~' where the pair has no character.

namespace tb::rtf::tables {

extern const char16_t Cp1250[128];
extern const char16_t Cp1251[128];
extern const char16_t Cp1252[128];
extern const char16_t Cp1253[128];
extern const char16_t Cp1254[128];
extern const char16_t Cp1255[128];
extern const char16_t Cp1256[128];
extern const char16_t Cp1257[128];
extern const char16_t Cp1258[128];
extern const char16_t Cp874[128];
extern const char16_t Cp437[128];
extern const char16_t Cp850[128];
extern const char16_t Cp10000[128];

extern const char16_t Cp932High[128];
extern const char16_t Cp936High[128];
extern const char16_t Cp949High[128];
extern const char16_t Cp950High[128];
extern const char16_t Cp932Pairs[];
extern const char16_t Cp936Pairs[];
extern const char16_t Cp949Pairs[];
extern const char16_t Cp950Pairs[];

inline constexpr int PairTrailFirst = 0x40;
inline constexpr int PairTrailCount = 0xFE - 0x40 + 1;
inline constexpr char16_t PairHole = u'~';

} // namespace tb::rtf::tables
