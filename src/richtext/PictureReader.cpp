/*
 * Collects one picture group at a time: word() records its kind, sizes and scales, hex() and
 * binary() append to the same buffer, and finish() turns the result into a Picture and resets the
 * reader. Sizes and scales are clamped as they arrive, so finish() can calculate without checking
 * them again.
 */
#include "PictureReader.h"

#include "Ascii.h"
#include "Bounds.h"

#include <algorithm>
#include <utility>

namespace tb::rtf {

bool PictureReader::word(Word w, std::int32_t param) {
    switch (w) {
    case Word::PngBlip:
        format_ = Format::Png;
        return true;
    case Word::JpegBlip:
        format_ = Format::Jpeg;
        return true;
    case Word::OtherBlip:
        format_ = Format::Other;
        return true;
    case Word::PicWidth:
        width_ = std::clamp(param, 0, MaxTwips);
        return true;
    case Word::PicHeight:
        height_ = std::clamp(param, 0, MaxTwips);
        return true;
    case Word::PicGoalWidth:
        goalWidth_ = std::clamp(param, 0, MaxTwips);
        return true;
    case Word::PicGoalHeight:
        goalHeight_ = std::clamp(param, 0, MaxTwips);
        return true;
    case Word::PicScaleX:
        scaleX_ = std::clamp(param, 1, 1000);
        return true;
    case Word::PicScaleY:
        scaleY_ = std::clamp(param, 1, 1000);
        return true;
    default:
        return false;
    }
}

void PictureReader::hex(std::string_view digits) {
    for (const char c : digits) {
        const auto b = static_cast<unsigned char>(c);
        if (!isHex(b)) {
            continue;
        }
        const int v = hexValue(b);
        // The half-read byte stays in nibble_ between calls, so data split across tokens still
        // pairs up: "4" and then "F" gives 0x4F. A last digit without a partner is dropped.
        if (nibble_ < 0) {
            nibble_ = v;
        } else {
            data_ += static_cast<char>((nibble_ << 4) | v);
            nibble_ = -1;
        }
    }
}

std::optional<Picture> PictureReader::finish() {
    PictureReader p = std::exchange(*this, PictureReader{});
    if (!p.wanted() || p.data_.empty()) {
        return std::nullopt;
    }
    // Without a goal size the picture's own pixels count at 96 per inch.
    const auto goal = [](std::int32_t goalTwips, std::int32_t pixels, std::int32_t scale) {
        // 1440 twips to the inch over 96 pixels makes 15 a pixel: 200 pixels at scale 50 give
        // 3000, then 1500 twips. The product is formed in 64 bits and capped before it is
        // narrowed.
        const std::int64_t base = goalTwips > 0 ? goalTwips : std::int64_t{pixels} * 15;
        return static_cast<std::int32_t>(std::min<std::int64_t>(base * scale / 100, MaxTwips));
    };
    Picture picture;
    picture.format = p.format_ == Format::Png ? Picture::Format::Png : Picture::Format::Jpeg;
    picture.data = std::move(p.data_);
    picture.width = goal(p.goalWidth_, p.width_, p.scaleX_);
    picture.height = goal(p.goalHeight_, p.height_, p.scaleY_);
    return picture;
}

} // namespace tb::rtf
