// Bytes of a text file to decoded lines, whole and cut by a read limit.
#include "FuzzCheck.h"
#include "support/MemoryFileSystem.h"
#include "text/TextDecoder.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = tb::decodeText(bytes);
    // Everything past the decoder is UTF-8, whatever the disc held.
    FUZZ_CHECK(tb::isValidUtf8(text));
    if (tb::isValidUtf8(bytes) && !bytes.starts_with("\xFF\xFE") &&
        !bytes.starts_with("\xFE\xFF")) {
        FUZZ_CHECK(text == bytes || "\xEF\xBB\xBF" + text == bytes);
    }

    const auto lines = tb::splitLines(text);
    std::size_t total = 0;
    for (const std::string& line : lines) {
        FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
        total += line.size();
    }
    FUZZ_CHECK(total <= text.size());

    tb::MemoryFileSystem fs;
    fs.addFile("C:\\DISC\\A.M3U", bytes);
    const auto whole = fs.readLines("c:\\disc\\a.m3u", bytes.size());
    FUZZ_CHECK(whole && !whole->truncated && whole->lines == lines);

    // A limit inside the file: bounded, flagged, and no line that the file does not hold.
    const std::size_t limit = size == 0 ? 0 : data[0] % size;
    const auto cut = fs.readLines("C:\\DISC\\A.M3U", limit);
    FUZZ_CHECK(cut && cut->truncated == (limit < size));
    for (const std::string& line : cut->lines) {
        FUZZ_CHECK(tb::isValidUtf8(line));
    }
    // Unless the cut changes which encoding the bytes read as, it keeps whole lines only.
    if (tb::hasUtf16Mark(bytes) || tb::isValidUtf8(bytes)) {
        FUZZ_CHECK(cut->lines.size() <= whole->lines.size());
        FUZZ_CHECK(std::equal(cut->lines.begin(), cut->lines.end(), whole->lines.begin()));
    }
    FUZZ_CHECK(fs.bytesRead() <= bytes.size() + limit);
    return 0;
}
