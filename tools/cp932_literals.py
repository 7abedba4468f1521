#!/usr/bin/env python3
"""Rewrites the string and character literals of C++ sources into CP932 bytes.

The core's literals are written in UTF-8 and meant as CP932 bytes; g++ does that with
-fexec-charset=CP932, a compiler without that option (clang, emcc) gets the same
bytes from the rewritten source: every non-ASCII character of a literal becomes its
CP932 bytes as three-digit octal escapes, and so does a universal character name
(\\u3000). ASCII, other escapes, comments, raw strings and everything outside
literals are copied unchanged.

  cp932_literals.py IN OUT            one file
  cp932_literals.py --tree SRC DST    every .cpp and .h under SRC, into DST
A character that CP932 cannot hold is an error naming its file and line.
"""
import os
import sys


def cp932_escapes(ch, where):
    try:
        data = ch.encode("cp932")
    except UnicodeEncodeError:
        raise SystemExit(f"{where}: {ch!r} (U+{ord(ch):04X}) has no CP932 code")
    return "".join(f"\\{b:03o}" for b in data)


# Universal character names (\u3000, \U0001F600) are characters too: g++ stores them
# in the execution character set like any other.
def escape(text, where):
    out = []
    i = 0
    while i < len(text):
        ch = text[i]
        if ch == "\\" and i + 1 < len(text):
            size = {"u": 4, "U": 8}.get(text[i + 1])
            if size:
                code = int(text[i + 2 : i + 2 + size], 16)
                out.append(chr(code) if code < 0x80 else cp932_escapes(chr(code), where))
                i += 2 + size
            else:
                out.append(text[i : i + 2])
                i += 2
            continue
        out.append(ch if ord(ch) < 0x80 else cp932_escapes(ch, where))
        i += 1
    return "".join(out)


def convert(source, name="<input>", found=None):
    """The source with its literals escaped; each literal's text is added to found."""
    out = []
    i, n, line = 0, len(source), 1

    def take(j):
        nonlocal i, line
        chunk = source[i:j]
        line += chunk.count("\n")
        i = j
        return chunk

    while i < n:
        c = source[i]
        if source.startswith("//", i):
            end = source.find("\n", i)
            out.append(take(n if end < 0 else end))
        elif source.startswith("/*", i):
            end = source.find("*/", i + 2)
            out.append(take(n if end < 0 else end + 2))
        elif c == "R" and source.startswith('R"', i) and (i == 0 or not is_ident(source[i - 1])):
            # Raw strings stay as written: an escape would not be one inside them.
            open_paren = source.find("(", i + 2)
            delimiter = source[i + 2 : open_paren]
            end = source.find(")" + delimiter + '"', open_paren)
            out.append(take(n if end < 0 else end + len(delimiter) + 2))
        elif c in "\"'" and not (c == "'" and i > 0 and source[i - 1].isalnum() and digit_separator(source, i)):
            j = i + 1
            while j < n and source[j] != c:
                j += 2 if source[j] == "\\" else 1
            start_line = line
            literal = take(min(j + 1, n))
            if found is not None:
                found.append(literal[1:-1])
            out.append(c + escape(literal[1:-1], f"{name}:{start_line}") + c)
        else:
            out.append(take(i + 1))
    return "".join(out)


def is_ident(ch):
    return ch.isalnum() or ch == "_"


# A quote inside a number (1'000) is a digit separator, not a character literal.
def digit_separator(source, i):
    j = i - 1
    while j >= 0 and (source[j].isalnum() or source[j] in "_.'"):
        j -= 1
    return source[j + 1].isdigit()


def convert_file(src, dst):
    with open(src, encoding="utf-8") as f:
        text = f.read()
    os.makedirs(os.path.dirname(dst) or ".", exist_ok=True)
    result = convert(text, src)
    with open(dst, "w", encoding="utf-8", newline="") as f:
        f.write(result)


def main(argv):
    if len(argv) == 4 and argv[1] == "--tree":
        for root, _, files in os.walk(argv[2]):
            for file in sorted(files):
                if file.endswith((".cpp", ".h")):
                    src = os.path.join(root, file)
                    convert_file(src, os.path.join(argv[3], os.path.relpath(src, argv[2])))
    elif len(argv) == 3:
        convert_file(argv[1], argv[2])
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
