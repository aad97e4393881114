#pragma once

// Tables written by gen_codepage_tables.py. Single-byte pages give bytes 0x80..0xFF; double-byte
// pages give their non-lead bytes 0x80..0xFF and, for lead bytes 0x81..0xFE, one row of 191
// characters for trail bytes 0x40..0xFE with '~' where the pair has no character.

namespace tb::rtf::tables {

extern const char16_t cp1250[128];
extern const char16_t cp1251[128];
extern const char16_t cp1252[128];
extern const char16_t cp1253[128];
extern const char16_t cp1254[128];
extern const char16_t cp1255[128];
extern const char16_t cp1256[128];
extern const char16_t cp1257[128];
extern const char16_t cp1258[128];
extern const char16_t cp874[128];
extern const char16_t cp437[128];
extern const char16_t cp850[128];
extern const char16_t cp10000[128];

extern const char16_t cp932High[128];
extern const char16_t cp936High[128];
extern const char16_t cp949High[128];
extern const char16_t cp950High[128];
extern const char16_t cp932Pairs[];
extern const char16_t cp936Pairs[];
extern const char16_t cp949Pairs[];
extern const char16_t cp950Pairs[];

inline constexpr int pairTrailFirst = 0x40;
inline constexpr int pairTrailCount = 0xFE - 0x40 + 1;
inline constexpr char16_t pairHole = u'~';

} // namespace tb::rtf::tables
