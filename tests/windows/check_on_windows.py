#!/usr/bin/env python3
"""tunebank-check.exe under Wine: the findings the Linux checker gives for the same discs.

Usage: check_on_windows.py --wine WINE_RUN --check TUNEBANK_CHECK_EXE --fixtures DIR

Checks the acceptance fixtures: the worked example (a case-only name found on Windows too,
a missing playlist, a caption the window cuts), a clean disc it makes, a folder that is not
there and --preview, which only the Linux checker draws; and that nothing is written.
"""

import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile


def windows_path(posix):
    return "Z:" + os.path.abspath(posix).replace("/", "\\")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--wine", required=True)
    parser.add_argument("--check", required=True)
    parser.add_argument("--fixtures", required=True)
    args = parser.parse_args()
    failures = []

    def check(disc, *options):
        done = subprocess.run([args.wine, args.check, *options, windows_path(disc)],
                              capture_output=True, timeout=120)
        return (done.returncode, done.stdout.decode("utf-8", "replace"),
                done.stderr.decode("utf-8", "replace"))

    def expect(ok, what):
        print(("ok: " if ok else "FAIL: ") + what)
        if not ok:
            failures.append(what)

    example = os.path.join(args.fixtures, "example")
    status, out, err = check(example)
    expect(status == 1, f"the example has errors: status {status}")
    for finding in ["Tunebank.ini:5: warning: JAZZ.BMP is named jazz.bmp on the disc",
                    "Tunebank.ini:10: error: playlist MISSING.M3U not found",
                    "Tunebank.ini:9: warning: &NL stands at position 29"]:
        expect(finding in out, f"the example's findings hold {finding!r}")
    expect("28 errors, 6 warnings, 2 notes" in err, f"the example's counts: {err.strip()}")

    status, out, _ = check(os.path.join(args.fixtures, "odd-lines"), "--format", "json")
    findings = json.loads(out)
    cut = [f for f in findings if "does not fit its label" in f["message"]]
    expect(status == 1 and len(cut) == 1 and cut[0]["line"] == 15,
           "a caption too long for its label, measured in the Windows font, is found in JSON")

    work = tempfile.mkdtemp(prefix="tunebank-check-")
    try:
        clean = os.path.join(work, "clean")
        os.makedirs(os.path.join(clean, "ROCK"))
        cover = (b"BM" + struct.pack("<IHHI", 54 + 64 * 64 * 3, 0, 0, 54) +
                 struct.pack("<IiiHHIIiiII", 40, 64, 64, 1, 24, 0, 64 * 64 * 3, 2835, 2835, 0, 0) +
                 b"\x80" * (64 * 64 * 3))
        files = {"Tunebank.ini": b"Clean\r\n0\r\nROCK;Rock\r\n", "ROCK.BMP": cover,
                 "ROCK.M3U": b"ROCK\\one.mp3\r\n",
                 "ROCK/one.mp3": b"", "ROCK.TXT": b"notes", "HELP.RTF": b"{\\rtf1 help}"}
        for name, data in files.items():
            with open(os.path.join(clean, name), "wb") as f:
                f.write(data)
        before = sorted(os.listdir(clean))
        status, out, err = check(clean)
        expect(status == 0 and "error" not in out, f"a clean disc passes: {status} {out.strip()}")
        status, _, err = check(clean, "--preview", os.path.join(work, "p.png"))
        expect(status == 2 and "no preview" in err, "--preview is the Linux checker's")
        expect(not os.path.exists(os.path.join(work, "p.png")), "no preview was written")
        expect(sorted(os.listdir(clean)) == before, "nothing was written on the disc")
        status, _, err = check(os.path.join(work, "gone"))
        expect(status == 2 and "cannot look into" in err, "a folder that is not there")
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
