#!/usr/bin/env python3
"""End to end: tunebank.exe under Wine on the X display, driven by real pointer and key events.

Usage: end_to_end.py --wine WINE_RUN --bin BIN_DIR --out OUT_DIR

Makes a disc whose player (winamp\\winamp.exe) is the recording player, starts tunebank.exe
in it and, with xdotool: checks the window's caption and size; clicks a cover and sees the
player get exactly one argument, the playlist; presses the right button on the cover and sees
the notes drawn formatted; closes them with Esc; clicks a caption and sees the list; double-
clicks a song; clicks "?" and sees the help page; closes the window with Alt+F4. The window's
state comes from tunebank-window-probe.exe, where the controls are from the headless driver's
snapshot of the same disc. Screenshots go to OUT_DIR. Needs DISPLAY (a bare X server such as
Xvfb: nothing else may lie over the window), xdotool and ImageMagick's import and convert;
exits 77 when a tool is missing.
"""

import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time

TWIPS = 15
CAPTION = "Wine Disc"
# A playlist and songs whose names a command line must carry whole.
PLAYLIST = "ROCK & ROLL.M3U"
SONGS = ["ROCK\\01 First.mp3", "ROCK\\02 \"Live\" & Loud %PATH%.mp3", "ROCK\\03 End\\"]
GREEN, BLUE, RED = (0x20, 0xB0, 0x40), (0x30, 0x40, 0xE0), (0xFF, 0x00, 0x00)


def bmp(width, height, rgb):
    row = bytes(rgb[::-1]) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def make_disc(disc, player):
    def write(name, data):
        path = os.path.join(disc, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode("cp1252"))

    # Two rows, so that the song list opened below the first fits in the window.
    write("Tunebank.ini", f"{CAPTION}\r\n2\r\nROCK & ROLL;Rock && Roll;B\r\nJAZZ;Jazz\r\n"
                          "POP;Pop\r\nFOLK;Folk\r\n")
    for name in ("POP", "FOLK"):
        write(name + ".M3U", name + "\\Song.mp3\r\n")
        write(name + ".BMP", bmp(64, 64, (0x90, 0x90, 0x90)))
    write(PLAYLIST, "".join(s + "\r\n" for s in SONGS))
    write("ROCK & ROLL.BMP", bmp(64, 64, GREEN))
    write("ROCK & ROLL.RTF", "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                             "{\\b\\fs40\\cf1 Red heading}\\par Plain words follow.\\par}")
    write("JAZZ.M3U", "JAZZ\\Blue.mp3\r\n")
    write("JAZZ.BMP", bmp(64, 64, BLUE))
    write("HELP.RTF", "{\\rtf1\\ansi{\\colortbl;\\red0\\green0\\blue255;}"
                      "{\\cf1\\fs32 Blue help}\\par}")
    os.makedirs(os.path.join(disc, "winamp"))
    shutil.copy(player, os.path.join(disc, "winamp", "winamp.exe"))


def windows_path(posix):
    return "Z:" + posix.replace("/", "\\")


class Menu:
    def __init__(self, args, disc, records):
        self.args, self.disc, self.records = args, disc, records
        self.shots = 0

    def wine(self, exe, *more, **kw):
        return subprocess.run([self.args.wine, os.path.join(self.args.bin, exe), *more],
                              capture_output=True, text=True, timeout=60, **kw)

    def probe(self):
        try:
            run = self.wine("tunebank-window-probe.exe")
        except subprocess.TimeoutExpired:
            return None
        return json.loads(run.stdout) if run.returncode == 0 else None

    def child(self, state, kind):
        found = [c for c in state["children"] if c["class"].lower().startswith(kind)]
        return found[0] if found else None

    def wait_for(self, test, what, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            state = self.probe()
            if state and test(state):
                return state
            time.sleep(0.2)
        sys.exit(f"FAIL: {what} within {seconds} s; the window last was {self.probe()}")

    def screen(self, state, x, y):
        return state["clientOrigin"][0] + x, state["clientOrigin"][1] + y

    def xdo(self, *words):
        subprocess.run(["xdotool", *map(str, words)], check=True)

    def click(self, state, x, y, button=1, repeat=1):
        sx, sy = self.screen(state, x, y)
        self.xdo("mousemove", sx, sy)
        time.sleep(0.1)
        self.xdo("click", "--repeat", repeat, "--delay", 80, button)
        time.sleep(0.5)

    def shoot(self, name):
        self.shots += 1
        path = os.path.join(self.args.out, f"{self.shots:02d}-{name}.png")
        subprocess.run(["import", "-window", "root", path], check=True)
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True,
                             capture_output=True).stdout
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True,
                              capture_output=True, text=True).stdout.split()
        return Shot(raw, int(size[0]), path)

    def launches(self, count, seconds=10):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            done = sorted(f for f in os.listdir(self.records) if f.endswith(".txt"))
            if len(done) >= count:
                break
            time.sleep(0.1)
        found = []
        for name in sorted(os.listdir(self.records), key=lambda n: os.path.getmtime(
                os.path.join(self.records, n))):
            if name.endswith(".txt"):
                with open(os.path.join(self.records, name), encoding="utf-8") as f:
                    lines = f.read().split("\n")
                argc = int(lines[2])
                found.append(lines[3:3 + argc])
        return found


class Shot:
    def __init__(self, raw, width, path):
        self.raw, self.width, self.path = raw, width, path

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.raw[at:at + 3])

    def count(self, rect, test):
        x0, y0, w, h = rect
        return sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if test(self.pixel(x, y)))


def near(a, b, slack=40):
    return all(abs(p - q) <= slack for p, q in zip(a, b))


def check(ok, what):
    if not ok:
        sys.exit(f"FAIL: {what}")
    print(f"ok: {what}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--bin", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    for tool in ("xdotool", "import", "convert", "identify"):
        if shutil.which(tool) is None:
            print(f"{tool} is not installed")
            return 77
    if not os.environ.get("DISPLAY"):
        sys.exit("FAIL: no DISPLAY: run under scripts/build-windows --test, or Xvfb")
    os.makedirs(args.out, exist_ok=True)

    work = tempfile.mkdtemp(prefix="tunebank-e2e-")
    try:
        return run(args, work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run(args, work):
    disc = os.path.join(work, "disc")
    records = os.path.join(work, "records")
    os.makedirs(records)
    make_disc(disc, os.path.join(args.bin, "tunebank-recording-player.exe"))
    before = sorted((os.path.relpath(os.path.join(d, f), disc), os.path.getsize(os.path.join(d, f)))
                    for d, _, files in os.walk(disc) for f in files)
    menu = Menu(args, disc, records)

    # Where the logic puts every control, from the headless driver on the same disc.
    script = os.path.join(work, "layout.script")
    with open(script, "w") as f:
        f.write("dump\n")
    snapshot = json.loads(menu.wine("tunebank-script.exe", windows_path(disc),
                                    windows_path(script)).stdout.splitlines()[0])

    def rect(control):
        return [round(control[k] / TWIPS) for k in ("Left", "Top", "Width", "Height")]

    def centre(control):
        x, y, w, h = rect(control)
        return x + w // 2, y + h // 2

    env = dict(os.environ, TUNEBANK_PLAYER_RECORDS=windows_path(records))
    program = subprocess.Popen([args.wine, os.path.join(args.bin, "tunebank.exe")], cwd=disc,
                               env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    try:
        state = menu.wait_for(lambda s: s["visible"] and s["caption"] == CAPTION, "the window")
        form = snapshot["Form"]
        size = [round((form["Width"] - 120) / TWIPS), round((form["Height"] - 405) / TWIPS)]
        check(state["clientSize"] == size, f"client area {state['clientSize']} is {size}")
        named = subprocess.run(["xdotool", "search", "--name", f"^{CAPTION}$"],
                               capture_output=True, text=True).stdout.split()
        check(len(named) == 1, "the desktop shows one window with the catalogue's caption")

        shot = menu.shoot("start")
        ox, oy = state["clientOrigin"]
        for index, colour in ((0, GREEN), (1, BLUE)):
            cx, cy = centre(snapshot["Image1"][index])
            check(near(shot.pixel(ox + cx, oy + cy), colour), f"cover {index} shows its picture")

        menu.click(state, *centre(snapshot["Image1"][0]))
        got = menu.launches(1)
        check(got == [[windows_path(disc) + "\\winamp\\winamp.exe", windows_path(disc) + "\\" +
                       PLAYLIST]], f"the cover started the player with the playlist alone: {got}")

        menu.click(state, *centre(snapshot["Image1"][0]), button=3)
        state = menu.wait_for(lambda s: (menu.child(s, "richedit") or {}).get("visible"), "notes")
        notes = menu.child(state, "richedit")
        check(notes["focused"], "the notes have the focus")
        shot = menu.shoot("notes")
        x, y, w, h = notes["rect"]
        area = (ox + x, oy + y, w, h)
        check(shot.count(area, lambda p: near(p, RED, 60)) > 20, "the notes' heading is red")
        check(shot.count(area, lambda p: max(p) < 80) > 20, "the notes' plain words are dark")
        check(len(menu.launches(1)) == 1, "the right press started nothing")

        menu.xdo("key", "Escape")
        menu.wait_for(lambda s: not menu.child(s, "richedit")["visible"], "Esc closes the notes")

        caption = snapshot["Label1"][0]
        menu.click(state, *centre(caption))
        state = menu.wait_for(lambda s: (menu.child(s, "listbox") or {}).get("visible"), "list")
        songs = menu.child(state, "listbox")
        check(songs["count"] == len(SONGS), f"the list holds {songs['count']} songs")
        shot = menu.shoot("list")
        cx, cy, cw, ch = rect(caption)
        check(shot.count((ox + cx, oy + cy, cw, ch), lambda p: near(p, RED, 60)) > 10,
              "the open album's caption is red")

        x, y, w, h = songs["rect"]
        row = round(200 / TWIPS)
        menu.click(state, x + w // 3, y + 1 + row + row // 2, repeat=2)
        got = menu.launches(2)
        check(len(got) == 2 and got[1] == [windows_path(disc) + "\\winamp\\winamp.exe",
                                           windows_path(disc) + "\\" + SONGS[1]],
              f"the double click played the second song alone: {got[-1]}")

        # The double click left the focus in the list: Esc closes it and restores the caption.
        menu.xdo("key", "Escape")
        state = menu.wait_for(lambda s: not menu.child(s, "listbox")["visible"], "Esc in the list")
        shot = menu.shoot("closed")
        check(shot.count((ox + cx, oy + cy, cw, ch), lambda p: near(p, RED, 60)) == 0,
              "the caption is no longer red")

        menu.click(state, *centre(snapshot["Help"]))
        state = menu.wait_for(lambda s: menu.child(s, "richedit")["visible"], "the help page")
        shot = menu.shoot("help")
        x, y, w, h = menu.child(state, "richedit")["rect"]
        check(shot.count((ox + x, oy + y, w, h), lambda p: near(p, (0, 0, 255), 60)) > 20,
              "the help page is drawn in its blue")
        check(len(menu.launches(2)) == 2, "nothing else was started")

        # Alt+F4 as a person presses it, the window active.
        menu.click(state, size[0] - 5, size[1] - 5)
        menu.xdo("keydown", "alt")
        menu.xdo("key", "F4")
        menu.xdo("keyup", "alt")
        status = program.wait(timeout=15)
        check(status == 0, f"Alt+F4 closed the program with status {status}")
    finally:
        if program.poll() is None:
            program.kill()
            program.wait()
    after = sorted((os.path.relpath(os.path.join(d, f), disc), os.path.getsize(os.path.join(d, f)))
                   for d, _, files in os.walk(disc) for f in files)
    check(after == before, "nothing on the disc was written")
    print(f"screenshots in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
