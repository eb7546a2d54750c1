#!/usr/bin/env python3
"""Gives every file of the page but index.html, sw.js and the manifest a name with its contents'
hash (orchard-chain.js -> orchard-chain.1a2b3c4d5e.js), so that a host may keep each for ever
(scripts/web-serve sends them immutable): a new build's file has a new name. The page finds them
by their plain names in the list this writes into index.html (window.orchardFiles); the
manifest's icons and screenshots, and the page's own links, are rewritten. Run once the page is
complete, before the service worker is written. The baseline page (a test fixture) is left as it
is; a file already named by its hash keeps its name.

    hash_names.py PAGE_DIR
"""
import hashlib
import json
import os
import re
import sys

KEPT = {"index.html", "sw.js", "manifest.webmanifest"}
HASHED = re.compile(r"\.[0-9a-f]{10}(\.[^./]+)$")


def page_files(page):
    for folder, dirs, files in os.walk(page):
        dirs.sort()
        for name in sorted(files):
            rel = os.path.relpath(os.path.join(folder, name), page).replace(os.sep, "/")
            if not (rel in KEPT or rel.startswith("baseline/") or rel.endswith((".gz", ".br", ".part"))):
                yield rel


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip())
    page = sys.argv[1]
    plain = [rel for rel in page_files(page) if not HASHED.search(rel)]
    # A build's new file replaces the one of the build before; a file the build did not make
    # again keeps its hashed name.
    for rel in page_files(page):
        if HASHED.search(rel) and HASHED.sub(r"\1", rel) in plain:
            os.remove(os.path.join(page, rel))
    for rel in plain:
        with open(os.path.join(page, rel), "rb") as f:
            digest = hashlib.sha256(f.read()).hexdigest()[:10]
        stem, ext = os.path.splitext(rel)
        os.replace(os.path.join(page, rel), os.path.join(page, f"{stem}.{digest}{ext}"))
    names = {HASHED.sub(r"\1", rel): rel for rel in page_files(page)}
    index = os.path.join(page, "index.html")
    with open(index, encoding="utf-8") as f:
        html = f.read()
    html = re.sub(r"window\.orchardFiles = \{.*?\};", "", html)
    html = html.replace("<script>", "<script>window.orchardFiles = "
                        + json.dumps(names, separators=(",", ":")) + ";", 1)
    for plain, hashed in names.items():
        html = html.replace(f'href="{plain}"', f'href="{hashed}"')
    with open(index, "w", encoding="utf-8") as f:
        f.write(html)
    manifest_path = os.path.join(page, "manifest.webmanifest")
    with open(manifest_path, encoding="utf-8") as f:
        manifest = json.load(f)
    for entry in manifest.get("icons", []) + manifest.get("screenshots", []):
        entry["src"] = names.get(entry["src"], entry["src"])
    with open(manifest_path, "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1)
    print(f"web-build: {len(names)} files named by their contents' hash")


if __name__ == "__main__":
    main()
