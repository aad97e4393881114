#!/usr/bin/env python3
"""Runs one acceptance case: a driver script against a disc folder, its snapshots checked
against the expected ones key by key.

A case is cases/NAME.script with cases/NAME.json beside it. The script names its disc folder
(under the fixtures folder) in a comment line "# disc: FOLDER". The expected file is a JSON
array with one object per "dump" of the script, or an object
{"status": N, "stderr": "text", "snapshots": [...]} for a run that is meant to stop with
status N and a message holding that text.

An expected object names only the keys it is about, at any depth; an expected object held
against an array addresses its elements by index ("3": {...}); an expected array must match
element for element. In expected texts {DISC} stands for the disc folder as the window holds
it (backslashes, with a final one), {DISC_NATIVE} for it as the system names it (with a
final separator) and {SEP} for the system's folder separator.

With --emulator the driver is a Windows program run through it (Wine): the disc is named as
Wine names a POSIX folder, on drive Z:, {DISC_NATIVE} is the same as {DISC} and {SEP} is a
backslash.
"""

import argparse
import json
import os
import subprocess
import sys


class Mismatch:
    def __init__(self, path, expected, actual):
        self.path, self.expected, self.actual = path, expected, actual


MISSING = object()


def show(v):
    return "(no such key)" if v is MISSING else json.dumps(v, ensure_ascii=False)


def expand(v, names):
    if isinstance(v, str):
        for name, value in names.items():
            v = v.replace(name, value)
        return v
    if isinstance(v, list):
        return [expand(x, names) for x in v]
    if isinstance(v, dict):
        return {k: expand(x, names) for k, x in v.items()}
    return v


def compare(expected, actual, path, out):
    if isinstance(expected, dict) and isinstance(actual, dict):
        for key, want in expected.items():
            compare(want, actual.get(key, MISSING), f"{path}.{key}" if path else key, out)
    elif isinstance(expected, dict) and isinstance(actual, list):
        for key, want in expected.items():
            if not key.isdigit():
                out.append(Mismatch(f"{path}[{key}]", want, MISSING))
            elif int(key) >= len(actual):
                out.append(Mismatch(f"{path}[{key}]", want, MISSING))
            else:
                compare(want, actual[int(key)], f"{path}[{key}]", out)
    elif isinstance(expected, list) and isinstance(actual, list):
        if len(expected) != len(actual):
            out.append(Mismatch(path, expected, actual))
            return
        for k, (want, have) in enumerate(zip(expected, actual)):
            compare(want, have, f"{path}[{k}]", out)
    elif isinstance(expected, bool) or isinstance(actual, bool):
        if expected is not actual:
            out.append(Mismatch(path, expected, actual))
    elif isinstance(expected, (int, float)) and isinstance(actual, (int, float)):
        if expected != actual:
            out.append(Mismatch(path, expected, actual))
    elif expected != actual or type(expected) is not type(actual):
        out.append(Mismatch(path, expected, actual))


def script_lines(path):
    with open(path, encoding="utf-8") as f:
        return f.read().splitlines()


def disc_of(lines):
    for line in lines:
        text = line.strip()
        if text.startswith("# disc:"):
            return text[len("# disc:"):].strip()
    return None


def dumps_of(lines):
    """(line number, line, the event lines since the previous dump) for every dump."""
    found, since = [], []
    for number, line in enumerate(lines, 1):
        words = line.split("#", 1)[0].split() if not line.lstrip().startswith("text") else ["text"]
        if words == ["dump"]:
            found.append((number, line, since))
            since = []
        elif words:
            since.append(f"{number}: {line.strip()}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--emulator", help="runs the Windows driver (Wine)")
    parser.add_argument("script")
    args = parser.parse_args()

    name = os.path.splitext(os.path.basename(args.script))[0]
    lines = script_lines(args.script)
    disc_name = disc_of(lines)
    if disc_name is None:
        print(f"{name}: the script names no disc (a line '# disc: FOLDER')")
        return 2
    disc = os.path.realpath(os.path.join(args.fixtures, disc_name))
    names = {"{DISC_NATIVE}": disc.rstrip("/") + "/",
             "{DISC}": disc.replace("/", "\\").rstrip("\\") + "\\", "{SEP}": "/"}
    driver = [args.driver]
    if args.emulator:
        disc = "Z:" + disc.replace("/", "\\")
        names = {"{DISC_NATIVE}": disc + "\\", "{DISC}": disc + "\\", "{SEP}": "\\"}
        driver = [args.emulator, args.driver]

    with open(os.path.splitext(args.script)[0] + ".json", encoding="utf-8") as f:
        expected = expand(json.load(f), names)
    status, stderr_text = 0, None
    if isinstance(expected, dict):
        status = expected.get("status", 0)
        stderr_text = expected.get("stderr")
        expected = expected.get("snapshots", [])

    script = os.path.abspath(args.script)
    if args.emulator:
        script = "Z:" + script.replace("/", "\\")
    run = subprocess.run(driver + [disc, script],
                         capture_output=True, timeout=60)
    err = run.stderr.decode("utf-8", "replace")
    failures = []
    if run.returncode != status:
        failures.append(f"the driver ended with status {run.returncode}, expected {status}\n"
                        f"{err.rstrip()}")
    if stderr_text is not None and stderr_text not in err:
        failures.append(f"standard error does not hold {show(stderr_text)}:\n{err.rstrip()}")

    out = run.stdout.decode("utf-8", "replace").split("\n")
    if out and out[-1] == "":
        out.pop()
    else:
        failures.append("the last snapshot is not a whole line")
    snapshots = []
    for k, text in enumerate(out):
        try:
            snapshots.append(json.loads(text))
        except json.JSONDecodeError as e:
            failures.append(f"output line {k + 1} is not JSON ({e}): {text[:200]}")
    dumps = dumps_of(lines)
    if len(snapshots) != len(expected):
        failures.append(f"{len(snapshots)} snapshots, but {len(expected)} expected "
                        f"({len(dumps)} dump lines in the script)")

    for k, (want, have) in enumerate(zip(expected, snapshots)):
        mismatches = []
        compare(want, have, "", mismatches)
        if not mismatches:
            continue
        where = f"snapshot {k + 1}"
        if k < len(dumps):
            number, line, since = dumps[k]
            where += f", script line {number}: {line.strip()}"
            if since:
                where += "\n  after: " + "\n         ".join(since[-3:])
        text = [where]
        for m in mismatches:
            text.append(f"  {m.path}: expected {show(m.expected)}, actual {show(m.actual)}")
        failures.append("\n".join(text))

    if failures:
        print(f"FAIL {name} (disc {disc_name})")
        for f in failures:
            print(f)
        return 1
    print(f"ok {name}: {len(snapshots)} snapshots")
    return 0


if __name__ == "__main__":
    sys.exit(main())
