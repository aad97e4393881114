#!/usr/bin/env python3
"""The program's command line, run for real: what it prints and its exit status.

Usage: command_line.py TUNEBANK VERSION MAN_PAGE

Runs without a display, so --help, --version and every usage error must come before the
toolkit starts, which would fail to open a window. Every option that --help names is in the
man page.
"""

import os
import subprocess
import sys
import tempfile

CASES = [
    # arguments, exit status, text expected on stdout, text expected on stderr
    (["--help"], 0, "Usage: tunebank [DISC_DIR]", ""),
    (["--version"], 0, "tunebank {version}\n", ""),
    (["one", "two"], 2, "", "takes one disc folder, not 2"),
    (["--play"], 2, "", "unknown option --play"),
    (["-platform", "offscreen"], 2, "", "unknown option -platform"),
    (["{missing}"], 2, "", "{missing}: No such file or directory"),
    (["{file}"], 2, "", "{file}: not a folder"),
    (["--", "-x"], 2, "", "-x: No such file or directory"),
]


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env["QT_QPA_PLATFORM"] = "xcb"
    failures = 0
    with tempfile.TemporaryDirectory(prefix="tunebank-cli-") as tmp:
        names = {"missing": os.path.join(tmp, "missing"), "file": os.path.join(tmp, "file"),
                 "version": sys.argv[2]}
        open(names["file"], "w").close()
        for args, status, out, err in CASES:
            args = [a.format(**names) for a in args]
            run = subprocess.run([program] + args, cwd=tmp, env=env, capture_output=True,
                                 text=True, timeout=20)
            out, err = out.format(**names), err.format(**names)
            ok = run.returncode == status and out in run.stdout and err in run.stderr
            if status == 0 and run.stderr:
                ok = False
            if not ok:
                failures += 1
                print(f"tunebank {args}: status {run.returncode} (want {status})\n"
                      f"  stdout {run.stdout!r}\n  stderr {run.stderr!r}")
    print(f"{len(CASES) - failures} of {len(CASES)} command lines as expected")
    help_text = subprocess.run([program, "--help"], env=env, capture_output=True, text=True,
                               timeout=20).stdout
    options = [line.split()[0] for line in help_text.splitlines() if line.startswith("  -")]
    with open(sys.argv[3]) as f:
        page = f.read()
    for option in options or ["(none found in --help)"]:
        if ".B " + option.replace("-", "\\-") + "\n" not in page:
            failures += 1
            print(f"the man page does not describe {option}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
