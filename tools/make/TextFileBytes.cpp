#include "TextFileBytes.h"

#include "text/TextDecoder.h"

namespace tb::make {

std::string textFileBytes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    // Windows-1252 bytes that happen to be valid UTF-8 ("Ã©" is C3 A9, which is "é" in UTF-8)
    // would be read as UTF-8; such text stays UTF-8.
    if (auto western = toWindows1252(text); western && decodeText(*western) == text) {
        return *western;
    }
    return text;
}

} // namespace tb::make
