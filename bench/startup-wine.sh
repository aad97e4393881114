#!/usr/bin/env bash
# startup-wine.sh [BUILD_DIR] [RUNS] [JSON_OUT]: start-up of tunebank.exe under Wine against a
# hand-written Win32 program showing the same window, in pairs as startup.sh runs the Linux
# programs, on a generated 24-album disc under a private Xvfb. Under Wine this measures the
# program's own cost over the plain window's, not Windows'. Build first: scripts/build-windows.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../build-windows}" && pwd)
runs=${2:-30}
wine=$build/wine-run
for f in "$wine" "$build/bin/tunebank-startup-probe.exe" "$build/bin/tunebank-startup-reference.exe" \
    "$build/bin/tunebank-bench-disc.exe"; do
    [ -x "$f" ] || [ -f "$f" ] || { echo "startup-wine.sh: $f is not built" >&2; exit 2; }
done
command -v Xvfb >/dev/null || { echo "startup-wine.sh: Xvfb is missing" >&2; exit 2; }

work=$(mktemp -d)
xpid=
cleanup() {
    WINEPREFIX=$build/wine wineserver -k 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null && wait "$xpid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

display=
for n in $(seq 60 99); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=:$n; break; }
done
[ -n "$display" ] || { echo "startup-wine.sh: no free display number" >&2; exit 2; }
Xvfb "$display" -noreset -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
for _ in $(seq 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
done
export DISPLAY=$display
# Wine's own processes start once, on this display, before the first pair.
WINEPREFIX=$build/wine wineserver -k 2>/dev/null || true
"$wine" "$build/bin/tunebank-bench-disc.exe" "Z:${work//\//\\}\\disc"
for side in probe reference; do
    printf '#!/bin/sh\nexec "%s" "%s"\n' "$wine" "$build/bin/tunebank-startup-$side.exe" >"$work/$side"
    chmod +x "$work/$side"
done
python3 "$here/pair-runs.py" "$runs" "$work/disc" "$work/probe" "$work/reference" ${3:+"$3"}
