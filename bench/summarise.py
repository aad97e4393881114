#!/usr/bin/env python3
"""Turns one run of the benchmarks into the tables of docs/performance.md.

Usage: summarise.py STARTUP_JSON BENCH_JSON...

STARTUP_JSON is what startup.sh wrote; each BENCH_JSON is a Google Benchmark
--benchmark_out file. Prints Markdown with every goal and whether this run met it.
"""

import json
import os
import platform
import sys

PLAYLISTS = [10, 1000, 100000]


def load_benchmarks(paths):
    # With repetitions, the median of the repetitions stands for the benchmark.
    times, rates, labels, context = {}, {}, {}, None
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        context = context or data["context"]
        for b in data["benchmarks"]:
            if b.get("error_occurred"):
                continue
            if b.get("run_type") == "aggregate":
                if b.get("aggregate_name") != "median":
                    continue
            elif b.get("run_name", b["name"]) in times:
                continue
            name = b.get("run_name", b["name"])
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            times[name] = b["real_time"] * scale  # ms
            if "bytes_per_second" in b:
                rates[name] = b["bytes_per_second"] / 1e6  # MB/s
            if b.get("label"):
                labels[name] = b["label"]
    return times, rates, labels, context


def verdict(ok):
    return "met" if ok else "**missed**"


def machine(context):
    cpu = "unknown CPU"
    try:
        with open("/proc/cpuinfo") as f:
            for line in f:
                if line.startswith("model name"):
                    cpu = line.split(":", 1)[1].strip()
                    break
    except OSError:
        pass
    mem = ""
    try:
        with open("/proc/meminfo") as f:
            kb = int(f.readline().split()[1])
            mem = f", {kb / 1024 / 1024:.0f} GiB RAM"
    except (OSError, ValueError, IndexError):
        pass
    os_name = platform.platform()
    try:
        with open("/etc/os-release") as f:
            for line in f:
                if line.startswith("PRETTY_NAME="):
                    os_name = line.split("=", 1)[1].strip().strip('"')
    except OSError:
        pass
    n = context["num_cpus"] if context else os.cpu_count()
    return f"{cpu}, {n} CPUs at {context['mhz_per_cpu'] if context else '?'} MHz{mem}; {os_name}"


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        startup = json.load(f)
    times, rates, labels, context = load_benchmarks(sys.argv[2:])
    t = times.get

    print(f"Machine: {machine(context)}.\n")

    if "runs" in startup:
        print(f"### Start-up against the hand-written reference ({startup['runs']} pairs)\n")
        print("| measure | tunebank probe | reference | ratio | goal | |")
        print("|---|---|---|---|---|---|")
        for name, goal in (("wall time", 1.0), ("CPU time", 1.0), ("peak memory", 1.05),
                           ("time to first paint", None)):
            if name not in startup:
                continue
            s = startup[name]
            if goal is None:
                print(f"| {name} | {s['probe']:.1f} {s['unit']} | {s['reference']:.1f} "
                      f"{s['unit']} | {s['ratio']:.3f} | (no goal; part of wall time) | |")
                continue
            print(f"| {name} | {s['probe']:.1f} {s['unit']} | {s['reference']:.1f} {s['unit']} "
                  f"| {s['ratio']:.3f} | at most {goal:.2f} (aim 0.90) "
                  f"| {verdict(s['ratio'] <= goal)} |")
    else:
        print("### Start-up against the hand-written reference\n\nNot measured.")

    print("\n### The window's own start-up work, headless\n")
    print("| albums | window created and Form_Load run |")
    print("|---|---|")
    for n in (0, 7, 24):
        v = t(f"BM_FormLoad/albums:{n}")
        print(f"| {n} | {v * 1000:.0f} µs |" if v is not None else f"| {n} | not measured |")

    print("\n### Caption click against reading and splitting the playlist\n")
    print("| lines | read and split | show (headless) | sort (headless) | "
          "show (Qt view) | sort (Qt view) |")
    print("|---|---|---|---|---|---|")
    worst = {}
    for n in PLAYLISTS:
        read = t(f"BM_ReadPlaylist/lines:{n}")
        cells = [f"{read:.3f} ms" if read else "–"]
        for name in ("BM_CaptionShow", "BM_CaptionSort", "BM_QtCaptionShow", "BM_QtCaptionSort"):
            v = t(f"{name}/lines:{n}")
            if v is None or not read:
                cells.append("not measured")
                continue
            cells.append(f"{v:.3f} ms ({v / read:.1f}×)")
            if n == PLAYLISTS[-1]:
                worst[name] = v / read
        print(f"| {n} | " + " | ".join(cells) + " |")
    print()
    for name, what in (("BM_CaptionShow", "show, headless"), ("BM_CaptionSort", "sort, headless"),
                       ("BM_QtCaptionShow", "show, Qt view"), ("BM_QtCaptionSort", "sort, Qt view")):
        if name in worst:
            print(f"- 100,000 lines, {what}: {worst[name]:.1f}× reading the file "
                  f"(goal at most 3×): {verdict(worst[name] <= 3.0)}")
    read = t(f"BM_ReadPlaylist/lines:{PLAYLISTS[-1]}")
    for name, what in (("BM_CaptionShowThenSort", "headless"),
                       ("BM_QtCaptionShowThenSort", "Qt view")):
        v = t(f"{name}/lines:{PLAYLISTS[-1]}")
        if v is not None and read:
            print(f"- 100,000 lines, show and sort together, {what}: {v:.1f} ms, "
                  f"{v / read:.1f}× one read (the two clicks read the file twice)")
    parts = [("sorting", t("BM_SortPlaylist/lines:100000")),
             ("display texts", t("BM_DisplayTexts/lines:100000"))]
    if all(v is not None for _, v in parts):
        print("- of which, for 100,000 lines: " +
              ", ".join(f"{what} {v:.1f} ms" for what, v in parts))

    print("\n### Notes popup, 1 MB RTF file\n")
    print("| path | right-button press to notes shown |")
    print("|---|---|")
    for name, what in (("BM_NotesPopup", "headless (file read into the box)"),
                       ("BM_QtNotesPopup", "Qt view (read, parsed, laid out)")):
        v = t(name)
        print(f"| {what} | {v:.2f} ms |" if v is not None else f"| {what} | not measured |")

    rtf = sorted(k for k in rates if k.startswith("BM_RtfRead/"))
    print("\n### RTF reader against `unrtf --text`, largest files of the corpus\n")
    if not rtf:
        print("Not measured.")
        return
    print("| file | size | reader in process | `tunebank-rtf --text` | `unrtf --text` | "
          "reader / unrtf | tool / unrtf |")
    print("|---|---|---|---|---|---|---|")
    ok = True
    for name in rtf:
        arg = name.split("/", 1)[1]
        label = labels.get(name, arg)
        size = label.split(" ")[-1] if " " in label else ""
        reader = rates[name]
        tool = rates.get(f"BM_RtfToolText/{arg}")
        unrtf = rates.get(f"BM_UnrtfText/{arg}")
        cells = [label.split(" ")[0], size, f"{reader:.0f} MB/s",
                 f"{tool:.0f} MB/s" if tool else "–", f"{unrtf:.1f} MB/s" if unrtf else "–"]
        cells.append(f"{reader / unrtf:.1f}×" if unrtf else "–")
        cells.append(f"{tool / unrtf:.1f}×" if unrtf and tool else "–")
        if unrtf:
            ok = ok and reader / unrtf >= 10
        print("| " + " | ".join(cells) + " |")
    print(f"\n- reader at least 10× `unrtf --text` on every file: {verdict(ok)}")
    # The tool as a person runs it: whole processes on the five largest files.
    five = [name.split("/", 1)[1] for name in rtf][:5]
    if len(five) == 5 and all(f"BM_RtfToolText/{a}" in times and f"BM_UnrtfText/{a}" in times for a in five):
        tool = sum(times[f"BM_RtfToolText/{a}"] for a in five)
        unrtf = sum(times[f"BM_UnrtfText/{a}"] for a in five)
        print(f"- `tunebank-rtf --text` against `unrtf --text`, whole processes on the five "
              f"largest files, sum of medians: {tool:.1f} ms against {unrtf:.1f} ms, "
              f"{unrtf / tool:.1f}× (at least 10×: {verdict(unrtf / tool >= 10)})")


if __name__ == "__main__":
    main()
