#!/usr/bin/env bash
# make.sh [BUILD_DIR] [RUNS]: builds tunebank-make and its benchmark helper in a release build
# of their own and prints the table of docs/performance.md's tunebank-make section.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build-bench}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUNEBANK_BENCH=ON \
    >/dev/null
cmake --build "$build" --target tunebank-make tunebank-bench-make >/dev/null
python3 "$here/make-bench.py" "$build/tools/make/tunebank-make" "$build/bench/tunebank-bench-make" \
    "${2:-10}"
