#include "FileSystem.h"

#include "text/TextDecoder.h"

namespace tb {

std::optional<TextLines> FileSystem::readLines(const std::string& path, std::size_t limit) const {
    auto file = read(path, limit);
    if (!file) {
        return std::nullopt;
    }
    TextLines result;
    result.truncated = file->truncated;
    std::string_view bytes = file->bytes;
    if (!file->truncated) {
        result.lines = splitLines(decodeText(bytes));
        return result;
    }
    // A line cut by the limit is not a line of the file. In UTF-16 a line-end byte can be half
    // of another character, so that text is cut after decoding; in UTF-8 and Windows-1252 the
    // cut comes first, so that a character split by the limit cannot spoil the decoding.
    const auto throughLastLineEnd = [](std::string_view s) {
        const auto end = s.find_last_of("\r\n");
        return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
    };
    if (hasUtf16Mark(bytes)) {
        const std::string text = decodeText(bytes.substr(0, bytes.size() - bytes.size() % 2));
        result.lines = splitLines(throughLastLineEnd(text));
    } else {
        result.lines = splitLines(decodeText(throughLastLineEnd(bytes)));
    }
    return result;
}

} // namespace tb
