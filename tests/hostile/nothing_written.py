#!/usr/bin/env python3
"""Runs a handler tour under strace on a disc it makes, and fails if anything is opened for
writing, created, removed, renamed or changed outside /dev and the toolkit's runtime folder.

usage: nothing_written.py TOUR-PROGRAM
       nothing_written.py --for SECONDS PROGRAM   a program that runs until ended, in the disc
Exit 0 when nothing was written, 1 when something was, 77 when strace cannot run here."""

import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND", "O_TMPFILE")
OPENS = {"open", "openat", "openat2", "creat"}
CHANGES = {
    "truncate", "rename", "renameat", "renameat2", "unlink", "unlinkat", "mkdir", "mkdirat",
    "rmdir", "link", "linkat", "symlink", "symlinkat", "chmod", "fchmodat", "chown", "lchown",
    "fchownat", "utime", "utimes", "utimensat", "futimesat", "mknod", "mknodat",
}
CALL = re.compile(r'^(\d+)\s+(\w+)\((.*)$')
PATH = re.compile(r'"((?:[^"\\]|\\.)*)"')


def bmp(width, height):
    row = (width * 3 + 3) & ~3
    pixels = b"\x40\x80\xc0" * width + b"\0" * (row - width * 3)
    data = pixels * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def make_disc(root):
    def put(name, data):
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())

    put("Tunebank.ini", "Nothing Written\r\n0\r\nROCK;Rock;B\r\nJAZZ;Jazz;3I\r\nMISSING\r\n")
    put("ROCK.M3U", "CD\\b.mp3\r\nCD\\a.mp3\r\n")
    put("JAZZ.M3U", "CD\\c.mp3\r\n")
    for name in ("ROCK.BMP", "JAZZ.BMP", "MISSING.BMP", "BG_TBNK.BMP"):
        put(name, bmp(16, 16))
    rtf = r"{\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 Notes {\b bold} and {\i italic}.\par}"
    put("ROCK.RTF", rtf)
    put("ROCK.TXT", "plain notes")
    put("JAZZ.TXT", "plain jazz notes")
    put("HELP.RTF", rtf)
    # The player does nothing, so what is traced is the menu's own doing.
    os.makedirs(os.path.join(root, "winamp"))
    shutil.copy(shutil.which("true"), os.path.join(root, "winamp", "winamp.exe"))


def writes(log, allowed):
    found = []
    for line in log.splitlines():
        m = CALL.match(line)
        if not m:
            continue
        call, args = m.group(2), m.group(3)
        if call in OPENS:
            flags = args.split(",")[2 if call in ("openat", "openat2") else 1] if call != "creat" else "O_CREAT"
            if not any(f in flags for f in WRITE_FLAGS):
                continue
        elif call not in CHANGES:
            continue
        paths = PATH.findall(args)
        # An allowed name ending in "/" allows what lies below it; any other, itself only.
        if paths and all(any(p.startswith(a) if a.endswith("/") else p == a for a in allowed)
                         for p in paths):
            continue
        found.append(line)
    return found


def main():
    seconds = None
    if len(sys.argv) == 4 and sys.argv[1] == "--for":
        seconds = sys.argv[2]
    elif len(sys.argv) != 2:
        print(__doc__)
        return 2
    tour = sys.argv[-1]
    if os.sep in tour:
        tour = os.path.abspath(tour)  # it runs in the disc
    if shutil.which("strace") is None:
        print("nothing_written: strace is not installed")
        return 77
    with tempfile.TemporaryDirectory(prefix="tunebank-nothing-written-") as tmp:
        disc = os.path.join(tmp, "disc")
        runtime = os.path.join(tmp, "runtime")
        os.makedirs(disc)
        os.makedirs(runtime, mode=0o700)
        make_disc(disc)
        log = os.path.join(tmp, "strace.log")
        # The toolkit's own folders: its runtime folder, and the font library's cache, which it
        # refreshes when the system's is out of date.
        cache = os.path.join(tmp, "cache")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, XDG_CACHE_HOME=cache,
                   QT_QPA_PLATFORM="offscreen")
        # The leak checker cannot run under ptrace; the other suites check for leaks.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        calls = ",".join(sorted(OPENS | CHANGES))
        probe = subprocess.run(["strace", "-f", "-o", os.devnull, "true"], capture_output=True)
        if probe.returncode != 0:
            print("nothing_written: strace cannot trace here: " + probe.stderr.decode().strip())
            return 77
        # A tour is handed the disc; a program that runs until ended starts in it, as a person
        # starts the menu, and is ended after its time.
        command = [tour, disc] if seconds is None else ["timeout", "-s", "TERM", seconds, tour]
        run = subprocess.run(
            ["strace", "-f", "-qq", "-s", "4096", "-e", "signal=none", "-e", "trace=" + calls,
             "-o", log] + command,
            env=env, capture_output=True, text=True, timeout=300, cwd=disc)
        sys.stdout.write(run.stdout)
        sys.stderr.write(run.stderr)
        with open(log, errors="replace") as f:
            traced = f.read()
        opened = sum(1 for line in traced.splitlines() if CALL.match(line))
        fonts = os.path.join(cache, "fontconfig")
        found = writes(traced, ["/dev/", runtime, runtime + "/", cache, fonts, fonts + "/"])
        print(f"nothing_written: {opened} traced calls, {len(found)} writes")
        for line in found:
            print("  write: " + line)
        ended_in_time = seconds is not None and run.returncode == 124
        if run.returncode != 0 and not ended_in_time:
            print(f"nothing_written: the program exited with {run.returncode}")
            return 1
        return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
