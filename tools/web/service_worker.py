#!/usr/bin/env python3
"""Writes the page's service worker (PAGE_DIR/sw.js) from web/service-worker.js: the list of
every file of the page with its SHA-256, and a version made of those hashes. Run once the page
folder is complete, so files added by any step are cached. The baseline page (a test fixture),
the install dialog's screenshots and the compressed copies a host sends (the browser keeps the
files themselves) are left out.

    service_worker.py PAGE_DIR [TEMPLATE]
"""
import hashlib
import json
import os
import sys

WORKER = "sw.js"
LEFT_OUT = ("baseline/", "screenshots/")


def page_files(page):
    files = {}
    for folder, dirs, names in os.walk(page):
        dirs.sort()
        for name in sorted(names):
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, page).replace(os.sep, "/")
            if (rel == WORKER or rel.endswith((".part", ".gz", ".br"))
                    or rel.startswith(LEFT_OUT)):
                continue
            with open(path, "rb") as f:
                files[rel] = hashlib.sha256(f.read()).hexdigest()
    return files


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip())
    page = sys.argv[1]
    here = os.path.dirname(os.path.abspath(__file__))
    template = sys.argv[2] if len(sys.argv) == 3 else os.path.join(
        here, "..", "..", "web", "service-worker.js")
    files = page_files(page)
    if "index.html" not in files:
        sys.exit(f"{page} has no index.html: not a built page")
    version = hashlib.sha256(
        "".join(f"{path}\0{digest}\n" for path, digest in sorted(files.items())).encode()
    ).hexdigest()[:16]
    with open(template) as f:
        text = f.read()
    # Its comments are for the source: a player downloads the worker without them.
    text = "".join(line for line in text.splitlines(True) if not line.lstrip().startswith("//"))
    text = text.replace("@VERSION@", version).replace(
        "@FILES@", json.dumps(files, indent=0, separators=(",", ":")))
    part = os.path.join(page, WORKER + ".part")
    with open(part, "w") as f:
        f.write(text)
    os.replace(part, os.path.join(page, WORKER))
    print(f"web-build: the service worker keeps {len(files)} files, version {version}")


if __name__ == "__main__":
    main()
