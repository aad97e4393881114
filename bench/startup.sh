#!/usr/bin/env bash
# startup.sh [BUILD_DIR] [RUNS] [JSON_OUT]: start-up of the menu against the plain Qt reference.
# Runs the probe (the tunebank program's own start, quitting after its first paint) and the
# reference in pairs on a generated 24-album disc under a private Xvfb, and prints the
# median ratios of wall time, CPU time and peak memory. Xvfb runs with -noreset, since the
# default reset between clients adds tens of milliseconds of noise to every run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-bench}" && pwd)
runs=${2:-60}
probe=$build/bench/tunebank-startup-probe
reference=$build/bench/tunebank-startup-reference
for f in "$probe" "$reference" "$build/bench/tunebank-bench-disc"; do
    [ -x "$f" ] || { echo "startup.sh: $f is not built" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "startup.sh: Xvfb is missing" >&2; exit 2; }

work=$(mktemp -d)
xpid=
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 60 99); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=:$n; break; }
done
[ -n "$display" ] || { echo "startup.sh: no free display number" >&2; exit 2; }
Xvfb "$display" -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
done
[ -e "/tmp/.X11-unix/X${display#:}" ] || { echo "startup.sh: Xvfb did not start" >&2; exit 2; }

"$build/bench/tunebank-bench-disc" "$work/disc"
mkdir -m 700 "$work/runtime"
DISPLAY=$display QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$work/runtime \
    python3 "$here/pair-runs.py" "$runs" "$work/disc" "$probe" "$reference" ${3:+"$3"}
