#include "FileSystem.h"

#include "TextDecoder.h"

namespace tb {

std::optional<TextLines> FileSystem::readLines(const std::string& path, std::size_t limit) const {
    auto file = read(path, limit);
    if (!file) {
        return std::nullopt;
    }
    TextLines result;
    std::string_view bytes = file->bytes;
    if (file->truncated) {
        // A line cut by the limit is not a line of the file.
        const auto end = bytes.find_last_of("\r\n");
        bytes = end == std::string_view::npos ? std::string_view() : bytes.substr(0, end + 1);
    }
    result.lines = splitLines(decodeText(bytes));
    result.truncated = file->truncated;
    return result;
}

} // namespace tb
