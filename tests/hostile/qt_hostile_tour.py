#!/usr/bin/env python3
"""Runs the Qt handler tour on hostile discs: each run must finish the tour, within the CTest
timeout, and stay under a memory bound.

usage: qt_hostile_tour.py TOUR-PROGRAM [BMP-CORPUS-FOLDER]"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import zlib

import nothing_written

MEMORY_BOUND_KB = 1 << 20  # far below what a decoded 30000 x 30000 picture would take
SECONDS_BOUND = 120  # generous: every tour takes a second or two; this only ends a hang


def write(disc, name, data):
    with open(os.path.join(disc, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())


def bmp_claiming(width, height):
    header = struct.pack("<2sIHHI", b"BM", 54 + 64, 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, 0, 2835, 2835, 0, 0)
    return header + info + b"\x80" * 64


def png_of_zeros(side):
    """A real PNG whose pixels would take side * side * 4 bytes decoded, in about a megabyte."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = b"\0" * (side * 3 + 1)
    packer = zlib.compressobj(1)
    pixels = b"".join(packer.compress(row) for _ in range(side)) + packer.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))


def cases(corpus):
    yield "ten_megabyte_caption", lambda d: write(
        d, "Tunebank.ini", "A" * (10 << 20) + "\r\n0\r\nROCK;Rock;B\r\nJAZZ;Jazz;3I\r\nMISSING\r\n")
    yield "ten_megabyte_album_title", lambda d: write(
        d, "Tunebank.ini", "Titles\r\n0\r\nROCK;" + "A" * (10 << 20) + ";B\r\nJAZZ;Jazz;3I\r\n")
    yield "ten_megabyte_playlist_line", lambda d: write(d, "ROCK.M3U", "CD\\" + "a" * (10 << 20) + ".mp3\r\n")
    yield "megabyte_line_without_blanks_in_plain_notes", lambda d: (
        write(d, "ROCK.TXT", "x" * (1 << 20)), os.remove(os.path.join(d, "ROCK.RTF")))
    yield "megabyte_paragraph_without_blanks_in_rtf", lambda d: write(
        d, "HELP.RTF", "{\\rtf1 " + "x" * (1 << 20) + "}")
    yield "million_line_playlist", lambda d: write(d, "ROCK.M3U", "CD\\b.mp3\r\nCD\\a.mp3\r\n" * 500000)
    yield "noise_after_rtf_header", lambda d: write(
        d, "ROCK.RTF", b"{\\rtf1" + bytes((i * 7919) % 256 for i in range(1 << 20)))
    yield "million_nested_groups", lambda d: write(
        d, "HELP.RTF", "{\\rtf1" + "{" * 1000000 + "x" + "}" * 1000000 + "}")
    yield "tables_28_deep_in_notes_and_help", lambda d: (
        write(d, "ROCK.RTF", "{\\rtf1\\intbl\\itap28 x}"), write(d, "HELP.RTF", "{\\rtf1\\intbl\\itap28 x}"))
    yield "picture_claiming_30000_squared_in_rtf", lambda d: write(
        d, "HELP.RTF", "{\\rtf1{\\pict\\pngblip\\picw30000\\pich30000 " + "89504e47" * 100 + "}}")
    yield "ten_megabyte_plain_notes", lambda d: (
        write(d, "ROCK.TXT", "words and more words\r\n" * 500000), os.remove(os.path.join(d, "ROCK.RTF")))
    yield "cover_claiming_30000_squared", lambda d: (
        write(d, "ROCK.BMP", bmp_claiming(30000, 30000)), write(d, "BG_TBNK.BMP", bmp_claiming(30000, -30000)))
    yield "png_named_bmp", lambda d: write(
        d, "ROCK.BMP", b"\x89PNG\r\n\x1a\n\0\0\0\rIHDR" + struct.pack(">II", 30000, 30000) + b"\x08\x02\0\0\0")
    big = png_of_zeros(12000)
    big_rtf = "{\\rtf1{\\pict\\pngblip\\picw12000\\pich12000 " + big.hex() + "}}"
    yield "real_png_of_12000_squared_as_cover_and_background", lambda d: (
        write(d, "ROCK.BMP", big), write(d, "BG_TBNK.BMP", big))
    yield "real_png_of_12000_squared_in_notes_and_help", lambda d: (
        write(d, "ROCK.RTF", big_rtf), write(d, "HELP.RTF", big_rtf))
    if corpus and os.path.isdir(corpus):
        for sub in sorted(os.listdir(corpus)):
            folder = os.path.join(corpus, sub)
            if not os.path.isdir(folder):
                continue
            for name in sorted(os.listdir(folder)):
                if name.endswith(".bmp"):
                    path = os.path.join(folder, name)
                    yield f"corpus_{sub}_{name}", (lambda p: lambda d: (
                        shutil.copy(p, os.path.join(d, "ROCK.BMP")),
                        shutil.copy(p, os.path.join(d, "BG_TBNK.BMP"))))(path)


def run(tour, name, change):
    with tempfile.TemporaryDirectory(prefix="tunebank-qt-hostile-") as tmp:
        disc = os.path.join(tmp, "disc")
        runtime = os.path.join(tmp, "runtime")
        os.makedirs(disc)
        os.makedirs(runtime, mode=0o700)
        nothing_written.make_disc(disc)
        change(disc)
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=runtime)
        child = subprocess.Popen([tour, disc], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        ended = []
        ender = threading.Timer(SECONDS_BOUND, lambda: (ended.append(True), child.kill()))
        ender.start()
        out = child.stdout.read().decode(errors="replace")
        _, status, usage = os.wait4(child.pid, 0)
        ender.cancel()
        code = os.waitstatus_to_exitcode(status)
        problems = [f"not done in {SECONDS_BOUND} s"] if ended else []
        if code != 0 or "toured" not in out:
            problems.append(f"exit {code}")
        if usage.ru_maxrss > MEMORY_BOUND_KB:
            problems.append(f"{usage.ru_maxrss} KB resident")
        print(f"{name}: {'; '.join(problems) if problems else 'ok'} ({usage.ru_maxrss} KB)", flush=True)
        return not problems


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    corpus = sys.argv[2] if len(sys.argv) == 3 else None
    results = [run(sys.argv[1], name, change) for name, change in cases(corpus)]
    print(f"qt_hostile_tour: {results.count(True)} passed, {results.count(False)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
