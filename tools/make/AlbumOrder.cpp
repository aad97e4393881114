/*
 * Sorts albums by keys worked out once for each album and not again at each comparison.
 * orderAlbums moves the albums into a list beside their keys, sorts that list by up to three steps
 * in the order asked for, and moves them back. Folder order returns before any of this.
 */
#include "AlbumOrder.h"

#include "AlbumFinder.h"
#include "DiscNames.h"

#include <algorithm>
#include <array>

namespace tb::make {

// -1, 0 or 1 as a comes before, with or after b.
namespace {

template <typename T> int compared(const T& a, const T& b, bool (*less)(const T&, const T&)) {
    return less(a, b) ? -1 : less(b, a) ? 1 : 0;
}

bool lessNumber(const int& a, const int& b) {
    return a < b;
}

} // namespace

void orderAlbums(std::vector<Album>& albums, AlbumOrder order) {
    if (order == AlbumOrder::Folder) {
        return;
    }
    struct Keyed {
        Album album;
        std::string artist; // an album without an artist after those with one
        std::string title;
        int year; // an album without a year after those with one
    };
    std::vector<Keyed> keyed;
    for (Album& a : albums) {
        std::string artist = (a.artist.empty() ? "1" : "0") + sortKey(a.artist);
        std::string title = sortKey(a.title);
        // 10000 is above any year the finder gives, so albums without one sort last.
        const int year = a.year > 0 ? a.year : 10000;
        keyed.push_back({std::move(a), std::move(artist), std::move(title), year});
    }
    // Stable, so albums equal in every step keep the order they were found in.
    std::stable_sort(keyed.begin(), keyed.end(), [order](const Keyed& x, const Keyed& y) {
        const int artist = compared(x.artist, y.artist, naturalLess);
        const int title = compared(x.title, y.title, naturalLess);
        const int year = compared(x.year, y.year, lessNumber);
        // The first step that is not 0 decides; the 0 in the title order fills the third place and
        // decides nothing.
        const std::array<int, 3> steps =
            order == AlbumOrder::Artist ? std::array{artist, year, title}
            : order == AlbumOrder::Year ? std::array{year, artist, title}
                                        : std::array{title, artist, 0};
        for (const int step : steps) {
            if (step != 0) {
                return step < 0;
            }
        }
        return false;
    });
    albums.clear();
    for (Keyed& k : keyed) {
        albums.push_back(std::move(k.album));
    }
}

} // namespace tb::make
