#!/usr/bin/env python3
"""End to end: the real program on a virtual X display, a cover clicked with the pointer.

Usage: end_to_end_cover_click.py TUNEBANK

Makes a one-album disc whose player is a script that writes its arguments to a file, starts
TUNEBANK there under its own Xvfb, clicks the cover with xdotool and checks that the player
got exactly one argument: the album's playlist. Exits 77 when Xvfb or xdotool is missing.
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

# The first cover's place in the window, in pixels: 240 x 360 twips at 15 twips a pixel, and
# the 64-pixel cover drawn below.
COVER_CENTRE = (240 // 15 + 32, 360 // 15 + 32)


def bmp(width, height, rgb):
    row = bytes(rgb[::-1]) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def make_disc(root):
    with open(os.path.join(root, "Tunebank.ini"), "wb") as f:
        f.write(b"End to End\r\n0\r\nROCK;Rock Album\r\n")
    with open(os.path.join(root, "ROCK.BMP"), "wb") as f:
        f.write(bmp(64, 64, (200, 40, 40)))
    with open(os.path.join(root, "ROCK.M3U"), "wb") as f:
        f.write(b"ROCK\\01 Song.wav\r\n")
    os.mkdir(os.path.join(root, "winamp"))
    player = os.path.join(root, "winamp", "winamp.exe")
    report = os.path.join(root, "args")
    with open(player, "w") as f:
        f.write('#!/bin/sh\n{ echo "$#"; for a in "$@"; do printf "%%s\\n" "$a"; done; } > "%s.tmp"\n'
                'mv "%s.tmp" "%s"\n' % (report, report, report))
    os.chmod(player, 0o755)
    return report


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x600x24",
                             "-nolisten", "tcp"], pass_fds=(write,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    with os.fdopen(read, "rb") as r:
        while not number.endswith(b"\n"):
            chunk = r.read(1)
            if not chunk:
                break
            number += chunk
    if not number.strip():
        xvfb.kill()
        sys.exit("Xvfb did not start")
    return xvfb, ":" + number.decode().strip()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        print("Xvfb or xdotool is not installed; skipped")
        return 77
    root = tempfile.mkdtemp(prefix="tunebank-e2e-")
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("QT_QPA_PLATFORM", None)
    app = None
    try:
        report = make_disc(root)
        app = subprocess.Popen([program], cwd=root, env=env)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid",
                                str(app.pid)], env=env, capture_output=True, text=True,
                               timeout=20)
        windows = found.stdout.split()
        if not windows:
            print("no window appeared")
            return 1
        window = windows[0]
        time.sleep(0.5)  # the first paint
        subprocess.run(["xdotool", "mousemove", "--window", window, str(COVER_CENTRE[0]),
                        str(COVER_CENTRE[1]), "click", "1"], env=env, check=True)
        deadline = time.time() + 10
        while not os.path.exists(report) and time.time() < deadline:
            time.sleep(0.05)
        if not os.path.exists(report):
            print("the player was not started")
            return 1
        with open(report) as f:
            lines = f.read().split("\n")
        expected = os.path.join(os.path.realpath(root), "ROCK.M3U")
        if lines[0] != "1" or os.path.realpath(lines[1]) != expected:
            print("player got %r, expected one argument %r" % (lines[:-1], expected))
            return 1
        print("player got one argument:", lines[1])
        return 0
    finally:
        if app is not None:
            app.terminate()
            try:
                app.wait(timeout=5)
            except subprocess.TimeoutExpired:
                app.kill()
        xvfb.terminate()
        xvfb.wait()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
