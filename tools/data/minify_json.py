#!/usr/bin/env python3
"""Writes the scene and template files as the game ships them: the same JSON without the
whitespace and comments between its tokens (strings untouched), so the game reads them the same
and the download is smaller. The checked-in files stay readable.

Usage: minify_json.py SOURCE_DIR OUT_DIR FOLDER...

Each FOLDER under SOURCE_DIR (its *.json files) is written afresh under OUT_DIR.
"""
import glob
import os
import shutil
import sys


def minify(text):
    """The text without whitespace, // line comments and /* */ comments outside strings."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
        elif c in " \t\r\n":
            i += 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def main(source, out, folders):
    for folder in folders:
        target = os.path.join(out, folder)
        shutil.rmtree(target, ignore_errors=True)
        os.makedirs(target)
        for path in sorted(glob.glob(os.path.join(source, folder, "*.json"))):
            with open(path, encoding="utf-8", newline="") as f:
                text = minify(f.read())
            with open(os.path.join(target, os.path.basename(path)), "w", encoding="utf-8", newline="") as f:
                f.write(text + "\n")


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
