/*
 * Collects colour entries in order, so an entry's position is the index used to look it up.
 * Channels gather in pending_ until ';' stores them, and any_ tells an entry of explicit zeros
 * from one that named no channel.
 */
#include "ColourTable.h"

#include <algorithm>

namespace tb::rtf {

void ColourTable::begin() {
    colours_.clear();
    pending_ = Rgb{};
    any_ = false;
}

bool ColourTable::word(Word w, std::int32_t param) {
    std::uint8_t Rgb::*channel = nullptr;
    switch (w) {
    case Word::Red:
        channel = &Rgb::red;
        break;
    case Word::Green:
        channel = &Rgb::green;
        break;
    case Word::Blue:
        channel = &Rgb::blue;
        break;
    default:
        return false;
    }
    // Values out of range saturate: 300 becomes 255, where the cast alone would wrap it to 44.
    pending_.*channel = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
    any_ = true;
    return true;
}

void ColourTable::endEntry() {
    if (any_) {
        colours_.emplace_back(pending_);
    } else {
        colours_.emplace_back(std::nullopt);
    }
    pending_ = Rgb{};
    any_ = false;
}

void ColourTable::close() {
    if (any_) {
        endEntry();
    }
}

std::optional<Rgb> ColourTable::at(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= colours_.size()) {
        return std::nullopt;
    }
    return colours_[static_cast<std::size_t>(index)];
}

} // namespace tb::rtf
