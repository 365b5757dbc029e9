#!/usr/bin/env python3
"""Cuts the game's two fonts down to the characters its texts use, for the browser build.

The texts are every character in the given folders' text files (scenes, templates, dialogs, and the
strings in the game's code), plus all of printable ASCII so numbers and names formatted at run time
always draw. Writes primary.ttf (the font with Chinese glyphs) and fallback.ttf (the Latin font), the
pair the desktop build finds through fontconfig.
"""
import argparse
import os
import subprocess
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_SUFFIXES = (".yaml", ".txt", ".cpp", ".h")
FONTS = (("primary.ttf", "WenQuanYi Micro Hei"), ("fallback.ttf", "DejaVu Sans"))


def used_characters(folders):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in folders:
        for base, _, files in os.walk(folder):
            for name in files:
                if not name.endswith(TEXT_SUFFIXES):
                    continue
                with open(os.path.join(base, name), encoding="utf-8", errors="ignore") as f:
                    chars.update(c for c in f.read() if c.isprintable() and ord(c) >= 0x20)
    return chars


def font_file(family):
    # fontconfig always answers with some font; only take the family asked for.
    answer = subprocess.run(["fc-match", "-f", "%{family}\n%{file}", family],
                            check=True, capture_output=True, text=True).stdout.split("\n")
    if len(answer) < 2 or family.split()[0] not in answer[0]:
        sys.exit(f"subset_fonts: no font of the family {family} is installed (fc-match answered {answer[0]})")
    return answer[1]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--texts", nargs="+", required=True)
    args = ap.parse_args()
    chars = used_characters(args.texts)
    os.makedirs(args.out, exist_ok=True)
    for out_name, family in FONTS:
        options = subset.Options()
        options.font_number = 0  # the first face of a collection
        options.notdef_outline = True
        options.name_IDs = ["*"]
        font = TTFont(font_file(family), fontNumber=0, lazy=False)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text="".join(sorted(chars)))
        subsetter.subset(font)
        out = os.path.join(args.out, out_name)
        font.save(out)
        print(f"{out_name}: {family}, {len(chars)} characters, {os.path.getsize(out)} bytes")


if __name__ == "__main__":
    main()
