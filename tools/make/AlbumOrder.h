#pragma once

#include "Album.h"

#include <vector>

namespace tb::make {

enum class AlbumOrder { Artist, Year, Title, Folder };

// Sorts albums by artist, then year, then title; by year, then artist, then title; by title,
// then artist; or leaves them as found (Folder). Texts compare without case and accents,
// digits by their value; an album without an artist or a year comes after those with one.
void orderAlbums(std::vector<Album>& albums, AlbumOrder order);

} // namespace tb::make
