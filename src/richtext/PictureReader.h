#pragma once

#include "ControlWords.h"
#include "StyledDocument.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tb::rtf {

// A \pict group: its kind, sizes and data. Only PNG and JPEG come out of it; the data of other
// kinds is passed over unread.
class PictureReader {
public:
    void begin() { *this = PictureReader{}; }
    // A word inside the group; false when it is none of the picture's.
    bool word(Word w, std::int32_t param);
    // Whether the data is worth reading.
    bool wanted() const { return format_ == Format::Png || format_ == Format::Jpeg; }
    // Data written as hex digits; anything else among them is passed over.
    void hex(std::string_view digits);
    // Data after \bin.
    void binary(std::string_view bytes) { data_.append(bytes); }
    // The group closed: the picture at its goal size, when it is one to show. Starts afresh.
    std::optional<Picture> finish();

private:
    enum class Format : std::uint8_t { None, Png, Jpeg, Other };

    Format format_ = Format::None;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::int32_t goalWidth_ = 0;
    std::int32_t goalHeight_ = 0;
    std::int32_t scaleX_ = 100;
    std::int32_t scaleY_ = 100;
    int nibble_ = -1;
    std::string data_;
};

} // namespace tb::rtf
