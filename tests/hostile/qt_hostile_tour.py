#!/usr/bin/env python3
"""Runs the Qt handler tour on hostile discs: each run must finish the tour, within the CTest
timeout, and stay under a memory bound.

usage: qt_hostile_tour.py TOUR-PROGRAM [BMP-CORPUS-FOLDER]
QT_TOUR_ONLY=TEXT runs only the cases whose name holds TEXT."""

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


def png_of_zeros(width, height):
    """A real PNG whose pixels would take width * height * 4 bytes decoded, in little space."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    row = b"\0" * (width * 3 + 1)
    packer = zlib.compressobj(9)
    pixels = b"".join(packer.compress(row) for _ in range(height)) + packer.flush()
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", pixels) + chunk(b"IEND", b""))


def gif_of_nothing(width, height):
    """A GIF that states width x height and holds no pixels: a decoder still makes the picture."""
    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0, 0, 0)
            + b"," + struct.pack("<HHHHB", 0, 0, width, height, 0) + b"\x02\x02\x44\x01\x00;")


class Bits:
    """Entropy-coded JPEG data: bits packed from the top, 0xFF followed by a stuffed 0x00."""
    def __init__(self):
        self.out, self.acc, self.n = bytearray(), 0, 0

    def put(self, value, count):
        for k in range(count - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> k) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0)
                self.acc, self.n = 0, 0

    def done(self):
        while self.n:
            self.put(1, 1)
        return bytes(self.out)


def jpeg_of_scans(width, height, scans):
    """A grey progressive JPEG: its DC scan, then scans of the other coefficients that hold
    nothing (runs of empty blocks); each still has the decoder visit every block."""
    def segment(marker, data):
        return b"\xff" + bytes([marker]) + struct.pack(">H", len(data) + 2) + data
    blocks = ((width + 7) // 8) * ((height + 7) // 8)
    dc = Bits()
    dc.out = bytearray(blocks // 8)  # a difference of 0 in every block: the one DC code, "0"
    dc.put(0, blocks % 8)
    ac = Bits()
    left = blocks
    while left >= 1 << 14:
        run = min(left, (1 << 15) - 1)
        ac.put(0, 1)  # EOB14, "0", then the run's low 14 bits
        ac.put(run - (1 << 14), 14)
        left -= run
    for _ in range(left):
        ac.put(0b10, 2)  # EOB0: one empty block
    ac_scan = segment(0xDA, bytes([1, 1, 0x01, 1, 63, 0])) + ac.done()
    return (b"\xff\xd8" + segment(0xDB, b"\0" + b"\x01" * 64)
            + segment(0xC2, struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00")
            + segment(0xC4, b"\x00" + bytes([1] + [0] * 15) + b"\x00")
            + segment(0xC4, b"\x11" + bytes([1, 1] + [0] * 14) + b"\xe0\x00")
            + segment(0xDA, bytes([1, 1, 0x00, 0, 0, 0])) + dc.done()
            + ac_scan * scans + b"\xff\xd9")


def rtf_of_pictures(picture, count, kind="pngblip"):
    pict = "{\\pict\\" + kind + " " + picture.hex() + "}"
    return "{\\rtf1 " + (pict + "\\par ") * count + "}"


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
    yield "hundred_thousand_empty_paragraphs_in_notes", lambda d: write(
        d, "ROCK.RTF", "{\\rtf1 " + "\\par " * 100000 + "}")
    yield "four_million_empty_paragraphs_in_notes", lambda d: write(
        d, "ROCK.RTF", "{\\rtf1 " + "\\par " * 4000000 + "}")
    yield "sixty_million_line_ends_as_plain_notes", lambda d: (
        write(d, "ROCK.TXT", "\n" * 60000000), os.remove(os.path.join(d, "ROCK.RTF")))
    yield "rows_of_four_thousand_cells_in_notes", lambda d: write(
        d, "ROCK.RTF", "{\\rtf1 " + ("\\trowd" + "\\cellx100" * 4000 + "\\intbl " + "x\\cell " * 4000
                                   + "\\row ") * 640 + "}")
    yield "a_million_table_rows_in_help", lambda d: write(
        d, "HELP.RTF", "{\\rtf1 " + "\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row " * 1000000 + "}")
    wide = png_of_zeros(16384, 2048)
    catalogue_of_24 = "Covers\r\n0\r\n" + "".join(f"A{i}\r\n" for i in range(24))
    yield "twenty_four_covers_and_background_of_16384_by_2048", lambda d: (
        write(d, "Tunebank.ini", catalogue_of_24), write(d, "BG_TBNK.BMP", wide),
        [write(d, f"A{i}.BMP", wide) for i in range(24)])
    gif = gif_of_nothing(16384, 2048)
    yield "twenty_four_gif_covers_of_16384_by_2048_named_bmp", lambda d: (
        write(d, "Tunebank.ini", catalogue_of_24), write(d, "BG_TBNK.BMP", gif),
        [write(d, f"A{i}.BMP", gif) for i in range(24)])
    yield "twenty_pictures_of_16384_by_2048_in_notes", lambda d: write(
        d, "ROCK.RTF", rtf_of_pictures(wide, 20))
    yield "jpeg_cover_of_10000_scans", lambda d: write(d, "ROCK.BMP", jpeg_of_scans(16384, 2048, 10000))
    scans = rtf_of_pictures(jpeg_of_scans(16384, 2048, 100000), 1, "jpegblip")
    yield "jpeg_of_100000_scans_in_notes_and_help", lambda d: (
        write(d, "ROCK.RTF", scans), write(d, "HELP.RTF", scans))
    big = png_of_zeros(12000, 12000)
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
    only = os.environ.get("QT_TOUR_ONLY", "")
    results = [run(sys.argv[1], name, change) for name, change in cases(corpus) if only in name]
    print(f"qt_hostile_tour: {results.count(True)} passed, {results.count(False)} failed")
    return 0 if all(results) else 1


if __name__ == "__main__":
    sys.exit(main())
