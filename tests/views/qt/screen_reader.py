#!/usr/bin/env python3
"""What a screen reader finds in the real program, through the AT-SPI bus as a screen reader
reaches it: the names and roles of the covers, captions, "?", the song list and its songs;
a cover pressed through the action interface starts the player with its playlist; and a
window without a disc offers its folder chooser, through which the disc is opened.

Usage: screen_reader.py TUNEBANK [HOSTILE_DIR]

Runs the program under its own Xvfb and D-Bus session bus. With HOSTILE_DIR (where
nothing_written.py lies) and strace, the window without a disc runs under strace, and
nothing may be written while its chooser is used. Exits 77 when Xvfb, D-Bus, the AT-SPI bus
or its Python bindings are not installed.
"""

import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import warnings

SYSTEM_PYTHON = "/usr/bin/python3"
INNER = "TUNEBANK_SCREEN_READER_INNER"


def bindings():
    # Its names for actions are marked deprecated, with no other way to read them.
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi
        return Atspi
    except (ImportError, ValueError):
        return None


def bmp(width, height, rgb):
    row = bytes(rgb[::-1]) * width
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * height
    header = struct.pack("<2sIHHI", b"BM", 54 + len(pixels), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return header + info + pixels


def make_disc(root):
    """Two albums and a player that writes its arguments to a file; returns that file."""
    def put(name, data):
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)
    put("Tunebank.ini", b"Screen Reader\r\n0\r\nAURORA;Aurora Fields\r\nNIGHT;Night Train\r\n")
    put("AURORA.BMP", bmp(64, 64, (40, 160, 80)))
    put("NIGHT.BMP", bmp(64, 64, (20, 20, 90)))
    put("AURORA.M3U", b"AURORA\\01 Dawn.wav\r\nAURORA\\02 Noon.wav\r\n")
    put("NIGHT.M3U", b"NIGHT\\01 Dusk.wav\r\n")
    os.mkdir(os.path.join(root, "winamp"))
    player = os.path.join(root, "winamp", "winamp.exe")
    report = os.path.join(os.path.dirname(root), "player-args")
    with open(player, "w") as f:
        f.write('#!/bin/sh\n{ echo "$#"; for a in "$@"; do printf "%%s\\n" "$a"; done; } > "%s.tmp"\n'
                'mv "%s.tmp" "%s"\n' % (report, report, report))
    os.chmod(player, 0o755)
    return report


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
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


class Reader:
    """The screen reader's side: the desktop's accessible tree over AT-SPI."""

    def __init__(self, Atspi):
        self.Atspi = Atspi
        from gi.repository import GLib
        self.Error = GLib.GError

    def app(self, process, timeout=60):
        """The program started as process, itself or as the child of a tracer."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            pids = {process.pid} | children(process.pid)
            desktop = self.Atspi.get_desktop(0)
            for i in range(desktop.get_child_count()):
                app = desktop.get_child_at_index(i)
                if app is not None and app.get_process_id() in pids:
                    return app
            time.sleep(0.2)
        return None

    def showing(self, root):
        """Every showing element below root, as (role, name, element)."""
        Atspi = self.Atspi
        root.clear_cache()
        found = []

        def walk(node, depth):
            if depth > 12:
                return
            for i in range(node.get_child_count()):
                # An element may go while it is read, as when a window takes another's place.
                try:
                    child = node.get_child_at_index(i)
                    if child is None or not child.get_state_set().contains(
                            Atspi.StateType.SHOWING):
                        continue
                    found.append((child.get_role(), child.get_name(), child))
                except self.Error:
                    continue
                walk(child, depth + 1)
        try:
            walk(root, 0)
        except self.Error:
            pass
        return found

    def wait_for(self, root, role, name, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            for r, n, element in self.showing(root):
                if r == role and n == name:
                    return element
            time.sleep(0.1)
        return None

    def act(self, element, action):
        Action = self.Atspi.Action
        names = [Action.get_action_name(element, i) for i in range(Action.get_n_actions(element))]
        if action not in names:
            raise AssertionError("%r has the actions %r, not %r" % (element.get_name(), names, action))
        Action.do_action(element, names.index(action))


class Checks:
    def __init__(self):
        self.failures = []

    def expect(self, ok, what):
        print(("ok    " if ok else "FAIL  ") + what)
        if not ok:
            self.failures.append(what)
        return ok


def children(pid):
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            return {int(c) for c in f.read().split()}
    except OSError:
        return set()


def wait_for_file(path, timeout=30):
    deadline = time.time() + timeout
    while not os.path.exists(path) and time.time() < deadline:
        time.sleep(0.05)
    return os.path.exists(path)


def read_disc(program, env, tmp, reader, checks):
    Atspi = reader.Atspi
    disc = os.path.join(tmp, "disc")
    os.mkdir(disc)
    report = make_disc(disc)
    app_process = subprocess.Popen([program], cwd=disc, env=env)
    try:
        app = reader.app(app_process)
        if not checks.expect(app is not None, "the program is on the AT-SPI bus"):
            return
        button = Atspi.Role.PUSH_BUTTON
        frame = reader.wait_for(app, Atspi.Role.FRAME, "Screen Reader")
        checks.expect(frame is not None, "the window is a frame named by the catalogue")
        elements = {(r, n): e for r, n, e in reader.showing(app)}
        for name in ("Aurora Fields, play album", "Aurora Fields, song list",
                     "Night Train, play album", "Night Train, song list", "Help"):
            checks.expect((button, name) in elements, "a push button named %r" % name)
        cover = elements.get((button, "Aurora Fields, play album"))
        if cover is None:
            return
        checks.expect(cover.get_state_set().contains(Atspi.StateType.FOCUSABLE),
                      "a cover can take the focus")
        checks.expect("Click to start" in (cover.get_description() or ""),
                      "a cover's description is its tooltip")

        # A press on the caption shows the album's songs.
        reader.act(elements[(button, "Aurora Fields, song list")], "Press")
        songs = reader.wait_for(app, Atspi.Role.LIST, "Aurora Fields, songs")
        if checks.expect(songs is not None, "the caption's press shows a list named for the album"):
            items = [n for r, n, _ in reader.showing(songs) if r == Atspi.Role.LIST_ITEM]
            checks.expect(items == ["01 Dawn", "02 Noon"], "its songs are list items: %r" % items)

        # The keyboard reaches the cover, and a press on it plays the album.
        Atspi.Component.grab_focus(cover)
        deadline = time.time() + 30
        while not cover.get_state_set().contains(Atspi.StateType.FOCUSED) and time.time() < deadline:
            time.sleep(0.1)
        checks.expect(cover.get_state_set().contains(Atspi.StateType.FOCUSED),
                      "the cover takes the focus")
        reader.act(cover, "Press")
        if checks.expect(wait_for_file(report), "the cover's press starts the player"):
            with open(report) as f:
                lines = f.read().split("\n")
            expected = os.path.join(os.path.realpath(disc), "AURORA.M3U")
            checks.expect(lines[0] == "1" and os.path.realpath(lines[1]) == expected,
                          "the player got one argument, the playlist: %r" % lines[:-1])
    finally:
        app_process.terminate()
        app_process.wait(timeout=10)


def choose_disc(program, env, tmp, reader, checks, strace):
    """The window without a disc, its chooser worked as a screen reader user works it."""
    Atspi = reader.Atspi
    empty = os.path.join(tmp, "empty")
    home = os.path.join(tmp, "home")
    os.makedirs(empty)
    os.makedirs(home)
    disc = os.path.join(tmp, "disc")
    env = dict(env, HOME=home, USER="tunebank-nobody")
    log = os.path.join(tmp, "strace.log")
    command = [program]
    if strace:
        command = ["strace", "-f", "-qq", "-s", "4096", "-e", "signal=none", "-e",
                   "trace=" + ",".join(sorted(strace.OPENS | strace.CHANGES)), "-o", log] + command
    app_process = subprocess.Popen(command, cwd=empty, env=env)
    try:
        app = reader.app(app_process, timeout=60)
        if not checks.expect(app is not None, "the window without a disc is on the bus"):
            return
        message = "No Tunebank disc here. Insert a disc, or open a disc folder"
        label = None
        deadline = time.time() + 30
        while label is None and time.time() < deadline:
            for r, n, e in reader.showing(app):
                if r == Atspi.Role.LABEL and " ".join(n.split()) == message:
                    label = e
            time.sleep(0.1)
        checks.expect(label is not None, "its body says %r" % message)
        opener = reader.wait_for(app, Atspi.Role.PUSH_BUTTON, "Open a Disc Folder\u2026")
        if not checks.expect(opener is not None, "it has the button that opens a disc folder"):
            return
        reader.act(opener, "Press")
        dialog = reader.wait_for(app, Atspi.Role.DIALOG, "Open a Disc Folder")
        if not checks.expect(dialog is not None, "the button opens the folder chooser"):
            return
        entries = [e for r, n, e in reader.showing(dialog)
                   if r == Atspi.Role.TEXT and "EditableText" in e.get_interfaces()]
        if not checks.expect(bool(entries), "the chooser has a folder entry"):
            return
        Atspi.EditableText.set_text_contents(entries[0], disc)
        choose = reader.wait_for(dialog, Atspi.Role.PUSH_BUTTON, "Choose")
        if not checks.expect(choose is not None, "the chooser has its Choose button"):
            return
        reader.act(choose, "Press")
        cover = reader.wait_for(app, Atspi.Role.PUSH_BUTTON, "Night Train, play album")
        checks.expect(cover is not None, "the chosen disc opens in a new window")
        frame = reader.wait_for(app, Atspi.Role.FRAME, "Screen Reader")
        checks.expect(frame is not None, "the new window has the disc's title")
    finally:
        # The program first, then its tracer, which lets a tracee it did not end run on.
        for pid in children(app_process.pid):
            os.kill(pid, signal.SIGTERM)
        app_process.terminate()
        try:
            app_process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            app_process.kill()
    if strace:
        with open(log, errors="replace") as f:
            traced = f.read()
        runtime = env["XDG_RUNTIME_DIR"]
        cache = env["XDG_CACHE_HOME"]
        fonts = os.path.join(cache, "fontconfig")
        found = strace.writes(traced, ["/dev/", runtime, runtime + "/", cache, fonts, fonts + "/"])
        for line in found:
            print("  write: " + line)
        checks.expect(not found, "nothing is written while the chooser is used")
    checks.expect(not os.listdir(home), "the home folder is left as it was: %r" % os.listdir(home))


def inner(program, hostile, display):
    Atspi = bindings()
    checks = Checks()
    strace = None
    if hostile and shutil.which("strace"):
        sys.path.insert(0, hostile)
        import nothing_written as strace
    with tempfile.TemporaryDirectory(prefix="tunebank-at-spi-") as tmp:
        runtime = os.path.join(tmp, "runtime")
        os.makedirs(runtime, mode=0o700)
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime,
                   XDG_CACHE_HOME=os.path.join(tmp, "cache"),
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1")
        env.pop("QT_QPA_PLATFORM", None)
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        reader = Reader(Atspi)
        read_disc(program, env, tmp, reader, checks)
        choose_disc(program, env, tmp, reader, checks, strace)
    if checks.failures:
        print("%d checks failed" % len(checks.failures))
        return 1
    return 0


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    hostile = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else None
    if os.environ.get(INNER):
        return inner(program, hostile, os.environ["DISPLAY"])
    if bindings() is None:
        # Debian's bindings belong to the system's Python, which PATH may not name first.
        if os.path.exists(SYSTEM_PYTHON) and os.path.realpath(sys.executable) != SYSTEM_PYTHON:
            os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON] + sys.argv)
        print("the AT-SPI Python bindings (gir1.2-atspi-2.0, python3-gi) are missing; skipped")
        return 77
    launcher = [p for p in ("/usr/libexec/at-spi-bus-launcher",
                            "/usr/lib/at-spi2-core/at-spi-bus-launcher") if os.path.exists(p)]
    missing = [t for t in ("Xvfb", "dbus-run-session") if shutil.which(t) is None]
    if missing or not launcher:
        print("missing: %s; skipped" % ", ".join(missing + ([] if launcher else ["at-spi2-core"])))
        return 77
    # Its own display, and its own session bus, on which the AT-SPI bus starts when first
    # asked for; the display outlives the bus and everything the bus started.
    xvfb, display = start_xvfb()
    try:
        env = dict(os.environ, DISPLAY=display, **{INNER: "1"})
        return subprocess.run(["dbus-run-session", "--", sys.executable] + sys.argv,
                              env=env, timeout=420).returncode
    finally:
        xvfb.terminate()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
