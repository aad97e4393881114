#!/usr/bin/env python3
"""Fails when a Windows program imports a library that Windows does not bring.

Usage: system_libraries_only.py OBJDUMP PROGRAM.exe...

A program for the disc must run with nothing beside it: every DLL it names must be one of
Windows' own, never the compiler's runtimes (libstdc++, libgcc, libwinpthread).
"""

import subprocess
import sys

WINDOWS = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "msimg32.dll",
           "msvcrt.dll", "ole32.dll", "shell32.dll", "advapi32.dll", "version.dll",
           "windowscodecs.dll", "oleaut32.dll", "comdlg32.dll", "shlwapi.dll", "uxtheme.dll"}


def main():
    objdump, programs = sys.argv[1], sys.argv[2:]
    failed = False
    for program in programs:
        out = subprocess.run([objdump, "-p", program], capture_output=True, text=True,
                             check=True).stdout
        names = [line.split(":", 1)[1].strip() for line in out.splitlines()
                 if line.strip().startswith("DLL Name:")]
        foreign = [n for n in names if n.lower() not in WINDOWS]
        print(f"{program}: {', '.join(names)}")
        if not names or foreign:
            print(f"FAIL: {program} needs {', '.join(foreign) or 'nothing at all?'}")
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
