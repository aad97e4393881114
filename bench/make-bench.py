#!/usr/bin/env python3
"""Times tunebank-make on a library of 200 albums x 12 tiny songs.

Usage: make-bench.py MAKE BENCH_MAKE [RUNS]

MAKE is tunebank-make, BENCH_MAKE is tunebank-bench-make (which writes the library and reads
its tags alone with TagLib). In a temporary folder it writes the library, then runs pairs,
A B A B ..., each in a fresh output folder, after two warm-up pairs:

  - the whole run without copying (--link, --split into 9 discs) against the tags alone, and
    the same with both pinned to one CPU (taskset), where the tool's reading threads cannot help;
  - the whole run copying the songs against cp -r of the library;
  - a second run on a disc already made (nothing to do) against the tags alone;
  - on a second library of 4 albums x 12 songs of 4 MB, the whole run copying the songs
    against cp -r, which shows the copying's speed rather than the cost of each file.

It prints the medians of the wall times and the median of the per-pair ratios as a Markdown
table. All files stay in the page cache: this is the tool's own cost, not the disk's.
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

WARMUP = 2


def timed(argv):
    start = time.monotonic()
    done = subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    took = time.monotonic() - start
    if done.returncode != 0:
        sys.exit(f"{argv[0]} failed with {done.returncode}:\n{done.stderr.decode()}")
    return took


def pairs(name, runs, a, b, tidy):
    """a and b take the run's number and give an argv; tidy(n) removes what run n wrote."""
    ta, tb = [], []
    for i in range(WARMUP + runs):
        x = timed(a(i))
        y = timed(b(i))
        tidy(i)
        if i >= WARMUP:
            ta.append(x)
            tb.append(y)
    ratio = statistics.median(y / x for x, y in zip(ta, tb))
    return name, statistics.median(tb), statistics.median(ta), ratio


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    make, bench = sys.argv[1], sys.argv[2]
    runs = int(sys.argv[3]) if len(sys.argv) == 4 else 10
    work = tempfile.mkdtemp(prefix="tunebank-make-bench-")
    try:
        library = os.path.join(work, "Music")
        subprocess.run([bench, "library", library], check=True, stderr=subprocess.DEVNULL)
        out = lambda kind, n: os.path.join(work, f"{kind}-{n}")

        def tidy(n):
            for kind in ("linked", "copied", "cp"):
                shutil.rmtree(out(kind, n), ignore_errors=True)

        tags = lambda n: [bench, "tags", library]
        rows = [
            pairs("whole run, songs linked (--link)", runs, tags,
                  lambda n: [make, library, "--out", out("linked", n), "--split", "--link",
                             "--quiet"], tidy),
            # Both on one CPU: the tool's threads for the tags cannot help it there.
            pairs("whole run, songs linked, both on one CPU", runs,
                  lambda n: ["taskset", "-c", "0"] + tags(n),
                  lambda n: ["taskset", "-c", "0", make, library, "--out", out("linked", n),
                             "--split", "--link", "--quiet"], tidy),
            pairs("whole run, songs copied", runs, lambda n: ["cp", "-r", library, out("cp", n)],
                  lambda n: [make, library, "--out", out("copied", n), "--split", "--quiet"],
                  tidy),
        ]
        made = out("made", 0)
        subprocess.run([make, library, "--out", made, "--split", "--quiet"], check=True)
        rows.append(pairs("second run, nothing to do", runs, tags,
                          lambda n: [make, library, "--out", made, "--split", "--quiet"],
                          lambda n: None))
        big = os.path.join(work, "Big")
        subprocess.run([bench, "library", big, "4", "12", "100"], check=True,
                       stderr=subprocess.DEVNULL)
        # The copying alone: the run that copies less the run that links.
        cp, copy = [], []
        for i in range(WARMUP + runs):
            c = timed(["cp", "-r", big, out("cp", i)])
            linked = timed([make, big, "--out", out("linked", i), "--quiet", "--link"])
            copied = timed([make, big, "--out", out("copied", i), "--quiet"])
            tidy(i)
            if i >= WARMUP:
                cp.append(c)
                copy.append(copied - linked)
        rows.append(("copying 48 songs of 4 MB (copied run less linked run)",
                     statistics.median(copy), statistics.median(cp),
                     statistics.median(y / x for x, y in zip(cp, copy))))
        size = lambda top: sum(os.path.getsize(os.path.join(d, f))
                               for d, _, files in os.walk(top) for f in files) / 1e6
        print(f"Libraries: 200 albums x 12 songs, {size(library):.1f} MB, and 4 albums x 12 "
              f"songs, {size(big):.0f} MB; {runs} pairs each.\n")
        print("| run | tunebank-make (median) | against | that (median) | ratio (median of pairs) |")
        print("|---|---|---|---|---|")
        against = ["TagLib reading the tags alone", "TagLib reading the tags alone",
                   "cp -r of the library", "TagLib reading the tags alone",
                   "cp -r of the library"]
        for (name, mine, theirs, ratio), other in zip(rows, against):
            print(f"| {name} | {mine * 1000:.0f} ms | {other} | {theirs * 1000:.0f} ms "
                  f"| {ratio:.2f} |")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
