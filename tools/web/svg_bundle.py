#!/usr/bin/env python3
"""The pictures' SVG sources as one JSON object for the page to rasterise: "sources", name ->
source, and "order", the names in the order a player meets them (the pages come in that order).

    svg_bundle.py ART_DIR FONT_DIR OUT

Comments and the blanks between tags go. A phone has none of the game's fonts, and a picture
drawn by the browser as an image may load nothing from outside: a source with texts gets the
fonts it names embedded, cut down to the letters its texts use.
"""
import base64
import io
import json
import logging
import pathlib
import re
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# (family, weight) -> file, as the build's fonts are named.
FONTS = {
    ("Quicksand", "400"): "Quicksand-Regular.ttf",
    ("Quicksand", "500"): "Quicksand-Medium.ttf",
    ("Quicksand", "700"): "Quicksand-Bold.ttf",
    ("Leckerli One", "400"): "LeckerliOne-Regular.ttf",
}


def font_faces(svg, font_dir):
    """@font-face rules for the fonts the texts name, with only the letters they use."""
    letters = "".join(re.findall(r"<text[^>]*>(.*?)</text>", svg, re.S))
    letters = re.sub(r"<[^>]+>", "", letters)
    families = set(re.findall(r'font-family="([^"]+)"', svg))
    weights = set(re.findall(r'font-weight="([^"]+)"', svg)) or {"400"}
    rules = []
    for (family, weight), file in sorted(FONTS.items()):
        only_weight = sum(1 for f, _ in FONTS if f == family) == 1
        if family not in families or (weight not in weights and not only_weight):
            continue
        font = TTFont(pathlib.Path(font_dir) / file)
        options = subset.Options()
        options.layout_features = ["*"]
        options.name_IDs = []
        options.hinting = False  # drawn large and smooth; the hints are most of a small font
        cutter = subset.Subsetter(options)
        cutter.populate(text=letters + " ")
        cutter.subset(font)
        data = io.BytesIO()
        font.save(data)
        encoded = base64.b64encode(data.getvalue()).decode("ascii")
        rules.append(f'@font-face{{font-family:"{family}";font-weight:{weight};'
                     f'src:url(data:font/ttf;base64,{encoded})}}')
    return "".join(rules)


# The folders in the order a new player meets their pictures: the splash, the title, the map,
# a play and its panels; the rest after.
MET = ["startup", "home", "map", "board", "hud", "effects", "panels", "ads"]


def met(path, art_dir):
    folder = path.relative_to(art_dir).parts[0]
    return (MET.index(folder) if folder in MET else len(MET), str(path))


def bundle(art_dir, font_dir):
    sources = {}
    art_dir = pathlib.Path(art_dir)
    for path in sorted(art_dir.rglob("*.svg"), key=lambda p: met(p, art_dir)):
        svg = path.read_text(encoding="utf-8")
        svg = re.sub(r"<\?xml[^>]*\?>", "", svg)
        svg = re.sub(r"<!--.*?-->", "", svg, flags=re.S)
        if "<text" in svg:
            faces = font_faces(svg, font_dir)
            if faces:
                svg = re.sub(r"(<svg\b[^>]*>)", lambda m: m.group(1) + f"<style>{faces}</style>",
                             svg, count=1)
        else:
            # Blanks between tags mean nothing where there is no text.
            svg = re.sub(r">\s+<", "><", svg)
        sources[path.stem] = svg.strip()
    return {"order": list(sources), "sources": sources}


def main():
    # The subsetter names each table it drops; none of them matter to a picture's letters.
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    art_dir, font_dir, out = sys.argv[1:4]
    sources = bundle(art_dir, font_dir)
    pathlib.Path(out).parent.mkdir(parents=True, exist_ok=True)
    pathlib.Path(out).write_text(json.dumps(sources, separators=(",", ":")), encoding="utf-8")


if __name__ == "__main__":
    main()
