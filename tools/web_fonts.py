#!/usr/bin/env python3
"""Makes the browser build's two fonts: IPA Gothic and IPA Mincho cut down to the
characters the game can draw, renamed as the IPA Font License asks of a modified
version, as WOFF files.

  web_fonts.py OUT_DIR GOTHIC.ttf MINCHO.ttf SOURCE...

The characters: printable ASCII (typed keys, numbers), and every character of the
string and character literals of the given C++ sources (the core's texts: phrases,
menu, boxes) and of the other given files (the page's own texts). Writes
kelmora-gothic.woff, kelmora-mincho.woff, the characters kept (characters.txt) and
metrics.json: each face's Windows ascent and descent per em, from which Windows and
FreeType take a font's cell height (browsers measure by other figures).
"""
import json
import os
import re
import sys

from fontTools import subset

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cp932_literals  # noqa: E402

# Name table entries that carry the font's name; the licence forbids the original's.
NAME_IDS = {1: "{family}", 3: "{face}-subset", 4: "{family}", 6: "{face}", 16: "{family}", 17: "Regular"}
FACES = [("kelmora-gothic.woff", "Kelmora Gothic", "KelmoraGothic"),
         ("kelmora-mincho.woff", "Kelmora Mincho", "KelmoraMincho")]


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for path in paths:
        with open(path, encoding="utf-8") as f:
            text = f.read()
        if path.endswith((".cpp", ".h")):
            found = []
            cp932_literals.convert(text, path, found)
            text = "".join(found)
            text = re.sub(r"\\u([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), text)
        chars.update(c for c in text if ord(c) >= 0x80)
    return "".join(sorted(chars))


def rename(font, family, face):
    table = font["name"]
    for record in list(table.names):
        if record.nameID in NAME_IDS or record.nameID in (18, 21, 22):
            table.removeNames(nameID=record.nameID)
    for name_id, pattern in NAME_IDS.items():
        table.setName(pattern.format(family=family, face=face), name_id, 3, 1, 0x409)
        table.setName(pattern.format(family=family, face=face), name_id, 1, 0, 0)


def main(argv):
    if len(argv) < 5:
        raise SystemExit(__doc__)
    out_dir, originals, sources = argv[1], argv[2:4], argv[4:]
    os.makedirs(out_dir, exist_ok=True)
    text = characters(sources)
    with open(os.path.join(out_dir, "characters.txt"), "w", encoding="utf-8") as f:
        f.write(text + "\n")
    metrics = {}
    for original, (file, family, face) in zip(originals, FACES):
        options = subset.Options()
        options.flavor = "woff"
        options.name_IDs = ["*"]
        options.name_languages = ["*"]
        options.hinting = False  # browsers smooth these sizes without the hints
        options.drop_tables += ["EBDT", "EBLC", "EBSC"]  # bitmaps for small sizes on Windows
        font = subset.load_font(original, options)
        subsetter = subset.Subsetter(options)
        subsetter.populate(text=text)
        subsetter.subset(font)
        rename(font, family, face)
        subset.save_font(font, os.path.join(out_dir, file), options)
        em, os2 = font["head"].unitsPerEm, font["OS/2"]
        metrics[face] = {"ascent": os2.usWinAscent / em, "descent": os2.usWinDescent / em}
    with open(os.path.join(out_dir, "metrics.json"), "w", encoding="utf-8") as f:
        json.dump(metrics, f, indent=1)


if __name__ == "__main__":
    main(sys.argv)
