// The notes popup on the headless engine: a right-button press on a cover with 1 MB of notes.
#include "HeadlessWindow.h"
#include "forms/Control.h"

#include <benchmark/benchmark.h>

namespace tb::bench {
namespace {

constexpr std::size_t NotesBytes = 1u << 20;

void BM_NotesPopup(benchmark::State& state) {
    HeadlessWindow w({.albums = 24, .firstNotesBytes = NotesBytes});
    for (auto _ : state) {
        w.window.Image1[0].mouseDown(buttons::Right);
        state.PauseTiming();
        if (!w.window.RTFBox1.visible()) {
            state.SkipWithError("the notes did not open");
        }
        w.window.RTFBox1.click();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * NotesBytes));
}
BENCHMARK(BM_NotesPopup)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tb::bench
