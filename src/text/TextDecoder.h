#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

// Bytes of a text file to UTF-8: UTF-16 when a UTF-16 byte-order mark leads, UTF-8 when the
// bytes are valid UTF-8 (a leading byte-order mark dropped), else Windows-1252.
std::string decodeText(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);

// UTF-8 text as Windows-1252 bytes, when every character has one; nothing when one has none
// or the text is not valid UTF-8.
std::optional<std::string> toWindows1252(std::string_view utf8);

// Whether the bytes begin with a UTF-16 byte-order mark, either way round.
bool hasUtf16Mark(std::string_view bytes);

inline constexpr std::size_t AllLines = std::numeric_limits<std::size_t>::max();

// Lines split at CR LF, CR or LF; a final line end does not start another line. At most
// maxLines of them: the rest is left out.
std::vector<std::string> splitLines(std::string_view text, std::size_t maxLines = AllLines);

// A plain-text file's lines as a viewer shows them: decoded as decodeText does, split as
// splitLines does, and with the control characters other than the tab left out.
std::vector<std::string> plainTextLines(std::string_view bytes, std::size_t maxLines = AllLines);

} // namespace tb
