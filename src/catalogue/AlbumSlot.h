#pragma once

#include <string>

namespace tb {

// One catalogue entry and the tile that shows it. A slot with an empty Title has no tile.
struct AlbumSlot {
    std::string Title;
    std::string CaptionSuffix;
    std::string StyleFlags;
    std::string PictureFile;
    std::string PlaylistFile;

    friend bool operator==(const AlbumSlot&, const AlbumSlot&) = default;
};

inline constexpr int AlbumSlotCount = 24;

} // namespace tb
