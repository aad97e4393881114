// Start-up's own work: the window created and Form_Load run on the headless engine.
#include "BenchDisc.h"
#include "CurrentDirectory.h"
#include "app/frmMP3.h"
#include "system/HeaderPictureLoader.h"
#include "system/NativeFileSystem.h"
#include "system/RecordingLauncher.h"

#include <benchmark/benchmark.h>

namespace tb::bench {
namespace {

void BM_FormLoad(benchmark::State& state) {
    BenchDisc disc({.albums = static_cast<int>(state.range(0))});
    CurrentDirectory here(disc.dir());
    NativeFileSystem fs;
    RecordingLauncher launcher;
    HeaderPictureLoader pictures(fs);
    for (auto _ : state) {
        frmMP3 window(fs, launcher, pictures, [](const std::string&) {});
        window.load();
        benchmark::DoNotOptimize(window.Cols);
    }
}
BENCHMARK(BM_FormLoad)->ArgName("albums")->Arg(0)->Arg(7)->Arg(24)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tb::bench
