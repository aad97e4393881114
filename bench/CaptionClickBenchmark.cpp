// A caption click on the headless engine, against the floor: reading and splitting the playlist.
#include "HeadlessWindow.h"
#include "app/SongList.h"
#include "forms/Control.h"

#include <benchmark/benchmark.h>

namespace tb::bench {
namespace {

BenchDisc::Options withPlaylist(long long lines) {
    return {.albums = 24, .firstPlaylistLines = lines};
}

// Puts the window back to where the next iteration's first click shows the list again rather than
// sorting the one still open.
void closeList(frmMP3& window) {
    window.lstList.keyPress(KeyEscape);
}

void BM_ReadPlaylist(benchmark::State& state) {
    HeadlessWindow w(withPlaylist(state.range(0)));
    // Slot 0 is album 1, the one whose playlist length withPlaylist sets; the other albums keep
    // their 12 songs.
    const std::string path = w.window.BaseDir + w.window.AlbumSlots[0].PlaylistFile;
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto lines = w.fs.readLines(path, frmMP3::TextFileLimit);
        bytes = std::filesystem::file_size(w.disc.dir() / "ALBUM01.M3U");
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// The two steps of a click beyond reading, apart, to show where its time goes.
void BM_SortPlaylist(benchmark::State& state) {
    HeadlessWindow w(withPlaylist(state.range(0)));
    const auto lines = w.fs.readLines(w.window.BaseDir + w.window.AlbumSlots[0].PlaylistFile,
                                      frmMP3::TextFileLimit);
    for (auto _ : state) {
        state.PauseTiming();
        // sortSongs works in place, so each iteration needs its own copy in the shuffled order;
        // otherwise the second one would time the sorting of a sorted list. The copy is made with
        // the clock stopped.
        std::vector<std::string> songs = lines->lines;
        state.ResumeTiming();
        sortSongs(songs);
        benchmark::DoNotOptimize(songs);
    }
}

// Times the building of a whole item list, its one allocation included, from lines that were read
// and split before the loop.
void BM_DisplayTexts(benchmark::State& state) {
    HeadlessWindow w(withPlaylist(state.range(0)));
    const auto lines = w.fs.readLines(w.window.BaseDir + w.window.AlbumSlots[0].PlaylistFile,
                                      frmMP3::TextFileLimit);
    for (auto _ : state) {
        std::vector<std::string> items;
        items.reserve(lines->lines.size());
        for (const std::string& line : lines->lines) {
            items.push_back(songDisplayText(line));
        }
        benchmark::DoNotOptimize(items);
    }
}

void BM_CaptionShow(benchmark::State& state) {
    HeadlessWindow w(withPlaylist(state.range(0)));
    for (auto _ : state) {
        w.window.Label1[0].click();
        state.PauseTiming();
        closeList(w.window);
        state.ResumeTiming();
    }
}

// The first click shows the list off the clock and the second, on the same caption, sorts it. The
// check on SongListSorted makes the run report an error if that second click did something else,
// instead of giving a time for the wrong work.
void BM_CaptionSort(benchmark::State& state) {
    HeadlessWindow w(withPlaylist(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.window.Label1[0].click();
        state.ResumeTiming();
        w.window.Label1[0].click();
        state.PauseTiming();
        if (w.window.SongListSorted != -1) {
            state.SkipWithError("the second click did not sort");
        }
        closeList(w.window);
        state.ResumeTiming();
    }
}

// Both clicks are on the clock here, so the result is the full wait of a user who wants the sorted
// list.
void BM_CaptionShowThenSort(benchmark::State& state) {
    HeadlessWindow w(withPlaylist(state.range(0)));
    for (auto _ : state) {
        w.window.Label1[0].click();
        w.window.Label1[0].click();
        state.PauseTiming();
        closeList(w.window);
        state.ResumeTiming();
    }
}

// Each benchmark needs at least one Arg, since its body reads the playlist length from
// state.range(0).
#define TUNEBANK_PLAYLIST_SIZES(b)                                                                 \
    BENCHMARK(b)->ArgName("lines")->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond)

TUNEBANK_PLAYLIST_SIZES(BM_ReadPlaylist);
TUNEBANK_PLAYLIST_SIZES(BM_SortPlaylist);
TUNEBANK_PLAYLIST_SIZES(BM_DisplayTexts);
TUNEBANK_PLAYLIST_SIZES(BM_CaptionShow);
TUNEBANK_PLAYLIST_SIZES(BM_CaptionSort);
TUNEBANK_PLAYLIST_SIZES(BM_CaptionShowThenSort);

} // namespace
} // namespace tb::bench
