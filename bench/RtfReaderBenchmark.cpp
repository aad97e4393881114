// The RTF reader's throughput on the largest files of the shared corpus, beside `unrtf --text`
// and our own `tunebank-rtf --text` run the same way, as whole programs on the same files.
#include "ProcessRun.h"
#include "richtext/RtfReader.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tb::bench {
namespace {

namespace fs = std::filesystem;

// The files above this size are the large ones; the rest of the corpus is a few kilobytes.
constexpr std::uintmax_t LargeFile = 250u << 10;

// Largest first, so the numbers in the benchmark names follow size. The error code makes a missing
// corpus folder end the walk at once with an empty list, which main reports, instead of throwing.
std::vector<fs::path> largeFiles() {
    std::vector<fs::path> files;
    const fs::path root = fs::path(TUNEBANK_CORPUS_DIR) / "rtf";
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".rtf" &&
            it->file_size() >= LargeFile) {
            files.push_back(it->path());
        }
    }
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return fs::file_size(a) > fs::file_size(b);
    });
    return files;
}

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shift rounds down to whole KB, so a file of 256000 bytes, the smallest taken, shows as
// 250KB.
std::string labelOf(const fs::path& path) {
    return path.filename().string() + " " + std::to_string(fs::file_size(path) >> 10) + "KB";
}

void readInProcess(benchmark::State& state, const fs::path& path) {
    // Read once before the loop, so the times hold the parsing and no disk access.
    const std::string bytes = readAll(path);
    for (auto _ : state) {
        auto document = rtf::RtfReader::read(bytes);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetLabel(labelOf(path));
}

void runAsProgram(benchmark::State& state, const std::vector<std::string>& argv,
                  const fs::path& path) {
    // One run off the clock first: a program that is missing or exits with an error skips the
    // benchmark with a message, as the time of a failed start would look like a very fast reader.
    // The timed runs cover process start, reading the file and conversion.
    if (runProcess(argv) != 0) {
        state.SkipWithError((argv[0] + " did not run").c_str());
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(runProcess(argv));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(path)));
    state.SetLabel(labelOf(path));
}

} // namespace
} // namespace tb::bench

int main(int argc, char** argv) {
    using namespace tb::bench;
    benchmark::Initialize(&argc, argv);
    const auto files = largeFiles();
    if (files.empty()) {
        std::fprintf(stderr, "no RTF files of %ju KB or more under %s/rtf\n",
                     std::uintmax_t{LargeFile >> 10}, TUNEBANK_CORPUS_DIR);
        return 1;
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& f = files[i];
        // The three benchmarks of one file share this number, so their rows can be matched:
        // BM_RtfRead/0, BM_RtfToolText/0 and BM_UnrtfText/0 all work on the largest file.
        const std::string n = "/" + std::to_string(i);
        benchmark::RegisterBenchmark(("BM_RtfRead" + n).c_str(),
                                     [f](benchmark::State& s) { readInProcess(s, f); })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        // Real time matters for the two program runs: the work is done in a child process while
        // this one waits, so its own CPU time would show next to nothing. The in-process reader
        // uses it too, to be comparable.
        benchmark::RegisterBenchmark(
            ("BM_RtfToolText" + n).c_str(),
            [f](benchmark::State& s) {
                runAsProgram(s, {TUNEBANK_RTF_TOOL, "--text", f.string()}, f);
            })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_UnrtfText" + n).c_str(),
                                     [f](benchmark::State& s) {
                                         runAsProgram(s, {"unrtf", "--text", f.string()}, f);
                                     })
            ->UseRealTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The lambdas registered above run only now, each with its own copy of the path.
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
