// The order of albums on a disc.
#include "make/AlbumOrder.h"

#include "support/RowName.h"

#include <gtest/gtest.h>

namespace tb::make {
namespace {

using testing::PrintTo;

Album album(const std::string& key, const std::string& artist, int year, const std::string& title) {
    Album a;
    a.key = key;
    a.artist = artist;
    a.year = year;
    a.title = title;
    return a;
}

// As found: the keys say the order of the rows below.
const std::vector<Album> Found = {
    album("a", "zed", 1990, "Blue"),  album("b", "Élodie", 2001, "Album 10"),
    album("c", "", 1980, "Untitled"), album("d", "elodie", 1999, "Album 9"),
    album("e", "Moon", 0, "Night"),   album("f", "Moon", 1985, "Day")};

struct OrderCase {
    const char* name;
    AlbumOrder order;
    std::string expected; // the keys in order
};

class Order : public ::testing::TestWithParam<OrderCase> {};

TEST_P(Order, SortsByItsKeys) {
    std::vector<Album> albums = Found;
    orderAlbums(albums, GetParam().order);
    std::string keys;
    for (const Album& a : albums) {
        keys += a.key;
    }
    EXPECT_EQ(keys, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Orders, Order,
                         ::testing::Values(
                             // Élodie and elodie are one artist; her 1999 album before her 2001
                             // one; a year of 0 after the known ones; no artist last.
                             OrderCase{"ArtistThenYearThenTitle", AlbumOrder::Artist, "dbfeac"},
                             OrderCase{"YearThenArtistThenTitle", AlbumOrder::Year, "cfadbe"},
                             // "Album 9" before "Album 10": digits by their value.
                             OrderCase{"TitleThenArtist", AlbumOrder::Title, "dbafec"},
                             OrderCase{"AsFound", AlbumOrder::Folder, "abcdef"}));

} // namespace
} // namespace tb::make
