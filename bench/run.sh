#!/usr/bin/env bash
# run.sh [BUILD_DIR]: builds the benchmarks in a release build of their own, runs all of them
# (start-up pairs under Xvfb, the logic headless and in the Qt view offscreen, the RTF reader
# beside unrtf) and prints the tables of docs/performance.md.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build-bench}
runs=${TUNEBANK_STARTUP_RUNS:-60}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEBANK_BENCH=ON \
    >/dev/null
targets=(tunebank-bench-disc tunebank-bench-headless tunebank-startup-reference)
for t in tunebank-startup-probe tunebank-bench-qt tunebank-bench-rtf; do
    if ninja -C "$build" -t targets all 2>/dev/null | grep -q "^$t:"; then
        targets+=("$t")
    fi
done
cmake --build "$build" --target "${targets[@]}" >/dev/null

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bench=(--benchmark_repetitions=5 --benchmark_report_aggregates_only=true
       --benchmark_out_format=json)
jsons=()
"$build/bench/tunebank-bench-headless" "${bench[@]}" --benchmark_out="$out/headless.json" >&2
jsons+=("$out/headless.json")
if [ -x "$build/bench/tunebank-bench-qt" ]; then
    QT_QPA_PLATFORM=offscreen "$build/bench/tunebank-bench-qt" "${bench[@]}" \
        --benchmark_out="$out/qt.json" >&2
    jsons+=("$out/qt.json")
fi
if [ -x "$build/bench/tunebank-bench-rtf" ]; then
    command -v unrtf >/dev/null || echo "run.sh: unrtf is not installed; its rows stay empty" >&2
    "$build/bench/tunebank-bench-rtf" "${bench[@]}" --benchmark_out="$out/rtf.json" >&2
    jsons+=("$out/rtf.json")
fi
if [ -x "$build/bench/tunebank-startup-probe" ]; then
    "$here/startup.sh" "$build" "$runs" "$out/startup.json" >&2
else
    echo "run.sh: no start-up probe in this build" >&2
    echo '{}' >"$out/startup.json"
fi
python3 "$here/summarise.py" "$out/startup.json" "${jsons[@]}"
