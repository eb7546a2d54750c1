#!/usr/bin/env python3
"""Leaves the comments of the page (index.html) and its lines' indents out of the copy a player
downloads: its script's whole-line // comments, its style's /* */ ones and the HTML's. The source
keeps them (web/index.html).

    strip_page.py PAGE_HTML
"""
import re
import sys


def strip(text):
    text = re.sub(r"<!--.*?-->", "", text, flags=re.S)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    lines = (line.strip() for line in text.splitlines())
    return "\n".join(line for line in lines if line and not line.startswith("//")) + "\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    with open(sys.argv[1], encoding="utf-8") as f:
        text = f.read()
    with open(sys.argv[1], "w", encoding="utf-8") as f:
        f.write(strip(text))


if __name__ == "__main__":
    main()
