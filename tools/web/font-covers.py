#!/usr/bin/python3
"""Checks that the web's cut fonts hold every character the game's texts use:
each character of a string literal in the C++ sources under SOURCE_DIR must be
in every FONT's character map, else the page would draw a box for it.
  font-covers.py SOURCE_DIR FONT...   (needs fonttools)"""
import pathlib
import re
import sys

from fontTools.ttLib import TTFont

LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')


def used_characters(source_dir):
    used = {}
    for file in sorted(pathlib.Path(source_dir).rglob("*")):
        if file.suffix not in (".cpp", ".h"):
            continue
        for number, line in enumerate(file.read_text(encoding="utf-8").splitlines(), 1):
            for text in LITERAL.findall(line):
                for c in text:
                    if c >= " ":
                        used.setdefault(c, f"{file}:{number}")
    return used


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    used = used_characters(sys.argv[1])
    missing = 0
    for font in sys.argv[2:]:
        cmap = TTFont(font).getBestCmap()
        for c, where in sorted(used.items()):
            if ord(c) not in cmap:
                print(f"{font}: no glyph for {c!r} (U+{ord(c):04X}), used at {where}")
                missing += 1
    print(f"{len(used)} characters used, {missing} missing")
    sys.exit(1 if missing else 0)


main()
