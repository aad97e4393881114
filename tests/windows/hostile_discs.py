#!/usr/bin/env python3
"""Hostile discs for the Windows programs: each gives a defined result, no crash, hang or write.

Usage: hostile_discs.py --wine WINE_RUN --bin BIN_DIR [--corpus DIR] [--only NAME]

Makes each disc in a folder of its own and runs, under Wine, tunebank-script.exe (the headless
logic on the native Windows file system), raising every handler on the tiles it shows, each
step chosen from the snapshot before it, as a person can only click what is shown; then
tunebank-win32-handler-tour.exe (every handler with the Win32 view drawing, RichEdit and WIC
included; needs DISPLAY, else it is left out). A run fails when a program crashes, takes
longer than a minute, refuses a step, prints a snapshot that is not JSON, or leaves the disc
changed. The shared BMP corpus (--corpus,
its bmp folder) serves as covers when it is there.
"""

import argparse
import json
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SECONDS = 60


def noise(n, seed=12345):
    out = bytearray(n)
    v = seed
    for i in range(n):
        v = (v * 1103515245 + 12345) & 0xFFFFFFFF
        out[i] = (v >> 16) & 0xFF
    return bytes(out)


def bmp_header(width, height):
    import struct
    return (b"BM" + struct.pack("<IHHI", 54, 0, 0, 54) +
            struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0))


def catalogue(lines, columns="0"):
    return ("Hostile Disc\r\n" + columns + "\r\n" + "".join(l + "\r\n" for l in lines)).encode()


def three_albums(disc, put):
    put("Tunebank.ini", catalogue(["ROCK;Rock", "JAZZ;Jazz", "FOLK;Folk"]))
    for name in ("ROCK", "JAZZ", "FOLK"):
        put(name + ".M3U", f"{name}\\song.mp3\r\n".encode())


# Each disc: a name and what it writes (put(name, bytes), sparse(name, head, size)).
def discs(corpus):
    def binary(put, sparse):
        put("Tunebank.ini", noise(300000))

    def long_lines(put, sparse):
        put("Tunebank.ini", catalogue(["ROCK;" + "R" * (10 << 20), "JAZZ;Jazz"]))
        put("ROCK" + ".M3U", b"x" * (10 << 20) + b"\r\n")
        put("JAZZ.M3U", ("JAZZ\\" + "j" * (10 << 20)).encode())
        put("JAZZ.TXT", b"n" * (2 << 20))

    def million_lines(put, sparse):
        put("Tunebank.ini", catalogue(["A;B"] * 1000000))
        put("A.M3U", b"A\\song.mp3\r\n" * 1000000)

    def sparse_files(put, sparse):
        sparse("Tunebank.ini", catalogue(["ROCK;Rock", "JAZZ;Jazz", "FOLK;Folk"]), 1 << 30)
        sparse("ROCK.M3U", b"ROCK\\song.mp3\r\n", 1 << 30)
        sparse("ROCK.RTF", b"{\\rtf1 ", 1 << 30)
        sparse("JAZZ.TXT", b"notes", 1 << 30)
        sparse("JAZZ.BMP", bmp_header(4000, 4000), 1 << 30)

    def encodings(put, sparse):
        put("Tunebank.ini", b"\xff\xfeH\x00i\x00\r\x00\n\x000\x00\r\x00\n\x00R\x00;\x00\x00\xd8x")
        put("R.M3U", b"\xef\xbb\xbf\xc3\x28 \xed\xa0\x80 \xf8\x88\x80\x80\x80\r\n\xfe\xff\x00")
        put("R.TXT", b"\xfe\xff\xd8\x00")

    def pictures(put, sparse):
        three_albums(None, put)
        put("ROCK.BMP", bmp_header(3000000, 2000000) + b"\0" * 64)
        put("JAZZ.BMP", bmp_header(-64, -64) + noise(1000))
        put("FOLK.BMP", b"\x89PNG\r\n\x1a\n" + noise(2000))
        put("BG_TBNK.BMP", b"\xff\xd8\xff\xc0\x00\x11\x08\x40\x00\x40\x00" + noise(5000))

    def windows_names(put, sparse):
        # Device names, another drive's programs, climbing out of the disc, a pipe.
        put("Tunebank.ini", catalogue(["CON;Console", "NUL;Nothing", "AUX;Aux", "COM1;Port",
                                       "LPT1;Printer", "..\\..\\..\\Windows\\System32\\cmd;Up"]))
        put("NUL.M3U", b"CON\r\nNUL\r\n\\\\.\\PhysicalDrive0\r\n\\\\.\\pipe\\x\r\n"
                       b"C:\\Windows\\System32\\cmd.exe\r\nZ:\\etc\\passwd\r\n")

    def shell_names(put, sparse):
        names = ['a" & b', "100% ^x", "$(touch x)", "a|b", "semi;colon", "-rf", "tab\tname"]
        put("Tunebank.ini", catalogue([f"{n};{n}" for n in names[:5]] + ["DASH;-rf"]))
        for n in names:
            put(n.replace(";", "_") + ".M3U", f'{n}\\"quoted" & more.mp3\r\n'.encode())
        put("DASH.M3U", b"-rf.mp3\r\n--help\r\n")

    def deep_paths(put, sparse):
        deep = "\\".join(["a folder of thirty characters %02d" % i for i in range(12)])
        put("Tunebank.ini", catalogue([f"{deep}\\ROCK;Rock"]))
        put(deep.replace("\\", "/") + "/ROCK.M3U", b"song.mp3\r\n")
        put(deep.replace("\\", "/") + "/ROCK.TXT", b"deep notes")

    def rich_text(put, sparse):
        three_albums(None, put)
        put("ROCK.RTF", b"{\\rtf1 " + b"{" * 100000 + b"deep" + b"}" * 100000 + b"}")
        put("JAZZ.RTF", b"{\\rtf1 {\\pict\\pngblip\\picw999999\\pich999999 " + noise(4000).hex().encode()
            + b"}\\bin2000000000 x}")
        put("FOLK.RTF", b"{\\rtf1 " + b"\\'zz\\u-99999999999 \\fs-2147483648 x" * 1000 + b"}")
        put("HELP.RTF", b"{\\rtf1 " + b"w" * (4 << 20) + b"}")

    def folders_for_files(put, sparse):
        put("DATA/Tunebank.ini/x", b"a folder, not a catalogue")
        put("Tunebank.ini/y", b"")

    made = [("binary-catalogue", binary), ("ten-megabyte-lines", long_lines),
            ("a-million-lines", million_lines), ("gigabyte-sparse-files", sparse_files),
            ("bad-encodings", encodings), ("broken-pictures", pictures),
            ("windows-device-names", windows_names), ("shell-characters", shell_names),
            ("paths-past-the-classic-limit", deep_paths), ("hostile-rich-text", rich_text),
            ("folders-named-like-files", folders_for_files)]
    bmps = os.path.join(corpus or "", "bmp")
    if corpus and os.path.isdir(bmps):
        files = sorted(os.path.join(d, f) for d, _, fs in os.walk(bmps) for f in fs
                       if f.endswith(".bmp"))
        for start in range(0, len(files), 24):
            chunk = files[start:start + 24]

            def covers(put, sparse, chunk=chunk):
                put("Tunebank.ini", catalogue([f"C{i};Cover {i}" for i in range(len(chunk))]))
                for i, f in enumerate(chunk):
                    with open(f, "rb") as src:
                        data = src.read()
                    put(f"C{i}.BMP", data)
                    put(f"C{i}.M3U", b"song.mp3\r\n")
                put("BG_TBNK.BMP", data)

            made.append((f"bmp-corpus-{start // 24 + 1}", covers))
    return made


def make(root, writer):
    os.makedirs(root)

    def put(name, data):
        path = os.path.join(root, *name.split("/"))
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)

    def sparse(name, head, size):
        put(name, head)
        os.truncate(os.path.join(root, name), size)

    writer(put, sparse)


def state(root):
    found = []
    for d, dirs, files in os.walk(root):
        for name in dirs + files:
            st = os.lstat(os.path.join(d, name))
            found.append((os.path.relpath(os.path.join(d, name), root), st.st_size, st.st_mtime_ns))
    return sorted(found)


class Driver:
    """tunebank-script.exe fed one step at a time, each snapshot read as it comes."""

    def __init__(self, command):
        self.deadline = time.monotonic() + SECONDS
        # Its reports to a file: a disc can make many, more than a pipe holds.
        self.errors = tempfile.TemporaryFile()
        self.proc = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.errors)
        self.steps = 0

    def send(self, line):
        self.proc.stdin.write((line + "\n").encode())
        self.proc.stdin.flush()
        self.steps += 1

    def dump(self):
        self.send("dump")
        chunks = [b""]
        while not chunks[-1].endswith(b"\n"):
            left = self.deadline - time.monotonic()
            ready, _, _ = select.select([self.proc.stdout], [], [], max(left, 0))
            if not ready:
                raise TimeoutError(f"took longer than {SECONDS} s")
            chunk = os.read(self.proc.stdout.fileno(), 1 << 20)
            if not chunk:
                self.errors.seek(0)
                last = self.errors.read().decode("utf-8", "replace").strip().splitlines()[-2:]
                raise EOFError(" | ".join(last))
            chunks.append(chunk)
        return json.loads(b"".join(chunks))

    def finish(self):
        self.proc.stdin.close()
        try:
            return self.proc.wait(timeout=max(self.deadline - time.monotonic(), 1))
        except subprocess.TimeoutExpired:
            self.proc.kill()
            raise TimeoutError(f"took longer than {SECONDS} s")


def tour(driver):
    """Every handler on the first three tiles shown, as a person could raise them."""
    s = driver.dump()
    shown = [i for i, cover in enumerate(s["Image1"]) if cover["Visible"]][:3]
    for t in shown:
        for _ in range(3):  # show, sort, close
            driver.send(f"click Label1 {t}")
        driver.send(f"click Label1 {t}")
        s = driver.dump()
        songs = s["lstList"]["Items"]
        if s["lstList"]["Visible"] and songs:
            driver.send("mousedown lstList 1")  # a press gives the list the focus
            driver.send(f"dblclick lstList {len(songs) - 1}")
            s = driver.dump()
            if s["Focus"] == "lstList":
                driver.send("key lstList 97")
                driver.send("key lstList 27")
        driver.send(f"click Image1 {t}")
        driver.send(f"rightclick Image1 {t}")
        s = driver.dump()
        if s["Focus"] == "RTFBox1":
            driver.send("key RTFBox1 27")
        elif s["RTFBox1"]["Visible"]:
            driver.send("click RTFBox1")
    if s["Help"]["Visible"]:
        driver.send("click Help")
    driver.send("mousedown Form 4")
    driver.send("dblclick Label3")
    s = driver.dump()
    if s["txtText1"]["Visible"]:
        driver.send("text txtText1 x")
        driver.send("dblclick Label3")
    return driver.dump()


def windows_path(posix):
    return "Z:" + posix.replace("/", "\\")


def run(command, what):
    start = time.monotonic()
    try:
        done = subprocess.run(command, capture_output=True, timeout=SECONDS)
    except subprocess.TimeoutExpired:
        return f"{what} took longer than {SECONDS} s"
    took = time.monotonic() - start
    if done.returncode != 0:
        err = done.stderr.decode("utf-8", "replace").strip().splitlines()[-3:]
        return f"{what} ended with status {done.returncode}: {' | '.join(err)}"
    return done, took


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--corpus")
    parser.add_argument("--only")
    args = parser.parse_args()
    drawn = bool(os.environ.get("DISPLAY"))
    if not drawn:
        print("no DISPLAY: the Win32 view's tour is left out")
    work = tempfile.mkdtemp(prefix="tunebank-hostile-")
    failures = []
    try:
        for name, writer in discs(args.corpus):
            if args.only and name != args.only:
                continue
            disc = os.path.join(work, name)
            make(disc, writer)
            before = state(disc)
            line = f"{name}: "
            start = time.monotonic()
            driver = Driver([args.wine, os.path.join(args.bin, "tunebank-script.exe"),
                             windows_path(disc), "-"])
            try:
                last = tour(driver)
                status = driver.finish()
            except (TimeoutError, EOFError, json.JSONDecodeError, KeyError) as e:
                driver.proc.kill()
                driver.proc.wait()
                failures.append(f"{name}: tunebank-script after {driver.steps} steps: {e}")
                print(line + "FAIL")
                continue
            if status != 0:
                failures.append(f"{name}: tunebank-script ended with status {status}")
            line += (f"{driver.steps} steps headless in {time.monotonic() - start:.1f} s, "
                     f"caption {last['Form']['Caption'][:30]!r}")
            if drawn:
                result = run([args.wine, os.path.join(args.bin, "tunebank-win32-handler-tour.exe"),
                              windows_path(disc)], "the Win32 view's tour")
                if isinstance(result, str):
                    failures.append(f"{name}: {result}")
                    line += " FAIL " + result
                else:
                    line += f", drawn {result[1]:.1f} s"
            if state(disc) != before:
                failures.append(f"{name}: the disc was changed")
                line += " CHANGED"
            print(line)
            shutil.rmtree(disc, ignore_errors=True)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for f in failures:
        print("FAIL", f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
