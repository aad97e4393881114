#!/usr/bin/env python3
"""Runs two start-up programs in turns and compares them.

Usage: pair-runs.py RUNS DIR PROBE REFERENCE [JSON_OUT]

Both run in DIR (the disc's folder) on the display that DISPLAY names, in pairs A B A B ...;
the first three pairs warm the caches and are not counted. For each run it takes the wall
time from start to exit, the CPU time (user + system) and the peak resident memory of the
child, and the time to the window's first paint when the program prints it (a line
"first-paint SECONDS" on the monotonic clock, or "first-paint-epoch SECONDS" since 1970 on
the system's clock, which a Windows program under Wine shares with this script). It prints the medians and the median of the
per-pair ratios PROBE / REFERENCE as a Markdown table (and the same numbers as JSON to
JSON_OUT when given), and exits 1 when a program fails.
"""

import json
import os
import statistics
import subprocess
import sys
import time

WARMUP = 3


def run_once(argv, cwd):
    start = time.monotonic()
    start_epoch = time.time()
    child = subprocess.Popen(argv, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.monotonic() - start
    child.returncode = os.waitstatus_to_exitcode(status)
    out = child.stdout.read().decode(errors="replace")
    err = child.stderr.read().decode(errors="replace")
    child.stdout.close()
    child.stderr.close()
    if child.returncode != 0:
        sys.exit(f"{argv[0]} failed with {child.returncode}:\n{err}")
    paint = [float(line.split()[1]) - start for line in out.splitlines()
             if line.startswith("first-paint ")]
    paint += [float(line.split()[1]) - start_epoch for line in out.splitlines()
              if line.startswith("first-paint-epoch ")]
    return (wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss,
            paint[0] if paint else float("nan"))


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    runs, cwd, probe, reference = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    probe_samples, reference_samples = [], []
    for i in range(WARMUP + runs):
        a = run_once([probe], cwd)
        b = run_once([reference], cwd)
        if i >= WARMUP:
            probe_samples.append(a)
            reference_samples.append(b)

    names = ["wall time", "CPU time", "peak memory", "time to first paint"]
    units = [(1000, "ms"), (1000, "ms"), (1 / 1024, "MiB"), (1000, "ms")]
    print(f"| {runs} pairs | probe (median) | reference (median) | ratio (median of pairs) |")
    print("|---|---|---|---|")
    results = {"runs": runs}
    for k, name in enumerate(names):
        if any(s[k] != s[k] for s in probe_samples + reference_samples):
            continue  # not printed by one of the programs
        scale, unit = units[k]
        p = statistics.median(s[k] for s in probe_samples) * scale
        r = statistics.median(s[k] for s in reference_samples) * scale
        ratio = statistics.median(a[k] / b[k] for a, b in zip(probe_samples, reference_samples)
                                  if b[k] > 0)
        print(f"| {name} | {p:.1f} {unit} | {r:.1f} {unit} | {ratio:.3f} |")
        results[name] = {"probe": p, "reference": r, "unit": unit, "ratio": ratio}
    if len(sys.argv) == 6:
        with open(sys.argv[5], "w") as out:
            json.dump(results, out, indent=1)


if __name__ == "__main__":
    main()
