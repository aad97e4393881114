/*
 * Checks that a code point is encoded correctly at each UTF-8 length, and that surrogates and
 * values above 0x10FFFF come out as U+FFFD, so that the result is valid UTF-8 in these cases too.
 */
#include "text/Utf8.h"

#include "text/TextDecoder.h"

#include <gtest/gtest.h>
#include <string>

namespace tb {
namespace {

TEST(Utf8, EncodesEveryLengthAndReplacesWhatHasNoForm) {
    struct Case {
        const char* name;
        char32_t c;
        const char* utf8;
    } cases[] = {
        {"OneByte", 0x7F, "\x7F"},
        {"TwoBytes", 0x7FF, "\xDF\xBF"},
        {"ThreeBytes", 0xFFFD, "\xEF\xBF\xBD"},
        {"FourBytes", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
        {"HighSurrogate", 0xD800, "\xEF\xBF\xBD"},
        {"LowSurrogate", 0xDFFF, "\xEF\xBF\xBD"},
        {"PastTheLastCodePoint", 0x110000, "\xEF\xBF\xBD"},
        {"FarPast", 0xFFFFFFFF, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts empty for each row, since the function adds to what is there.
        std::string out;
        appendUtf8(out, c.c);
        EXPECT_EQ(out, c.utf8);
        EXPECT_TRUE(isValidUtf8(out));
    }
}

} // namespace
} // namespace tb
