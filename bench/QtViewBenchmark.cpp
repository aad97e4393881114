// The caption click and the notes popup through the Qt view, offscreen: the logic's work plus
// the widgets catching up and painting.
#include "QtWindow.h"
#include "forms/Control.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace tb::bench {
namespace {

// Goes through run like the clicks do, so the hiding of the list is painted here, off the clock,
// and not left over for the next timed click.
void closeList(QtWindow& w) {
    w.run([&] { w.window.lstList.keyPress(KeyEscape); });
}

void BM_QtCaptionShow(benchmark::State& state) {
    QtWindow w({.albums = 24, .firstPlaylistLines = state.range(0)});
    for (auto _ : state) {
        w.run([&] { w.window.Label1[0].click(); });
        state.PauseTiming();
        closeList(w);
        state.ResumeTiming();
    }
}

// Only the second click is timed, the one that sorts. The check afterwards keeps a click that did
// not sort from passing as a result.
void BM_QtCaptionSort(benchmark::State& state) {
    QtWindow w({.albums = 24, .firstPlaylistLines = state.range(0)});
    for (auto _ : state) {
        state.PauseTiming();
        w.run([&] { w.window.Label1[0].click(); });
        state.ResumeTiming();
        w.run([&] { w.window.Label1[0].click(); });
        state.PauseTiming();
        if (w.window.SongListSorted != -1) {
            state.SkipWithError("the second click did not sort");
        }
        closeList(w);
        state.ResumeTiming();
    }
}

// Shows and sorts on the clock. Each run settles on its own, so the unsorted list is laid out and
// painted before the second click comes.
void BM_QtCaptionShowThenSort(benchmark::State& state) {
    QtWindow w({.albums = 24, .firstPlaylistLines = state.range(0)});
    for (auto _ : state) {
        w.run([&] { w.window.Label1[0].click(); });
        w.run([&] { w.window.Label1[0].click(); });
        state.PauseTiming();
        closeList(w);
        state.ResumeTiming();
    }
}

void BM_QtNotesPopup(benchmark::State& state) {
    constexpr std::size_t NotesBytes = 1u << 20;
    QtWindow w({.albums = 24, .firstNotesBytes = NotesBytes});
    for (auto _ : state) {
        w.run([&] { w.window.Image1[0].mouseDown(buttons::Right); });
        state.PauseTiming();
        if (!w.window.RTFBox1.visible()) {
            state.SkipWithError("the notes did not open");
        }
        // A click on the box closes it again, with the clock stopped, so that the next press opens
        // the notes afresh.
        w.run([&] { w.window.RTFBox1.click(); });
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * NotesBytes));
}

BENCHMARK(BM_QtCaptionShow)
    ->ArgName("lines")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtCaptionSort)
    ->ArgName("lines")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QtCaptionShowThenSort)
    ->ArgName("lines")
    ->Arg(10)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond);
// Reported in milliseconds, unlike the list benchmarks above.
BENCHMARK(BM_QtNotesPopup)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace tb::bench

int main(int argc, char** argv) {
    // Offscreen unless told otherwise, so the numbers do not depend on a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Has to come before QApplication is built, which is when Qt picks its platform.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Must exist before any benchmark runs, since each one creates widgets through QtWindow. It
    // also takes Qt's own options out of argv, leaving the rest for the benchmark library.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
