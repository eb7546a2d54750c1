#!/usr/bin/env python3
"""Serves the browser build as a real host should: each file's pre-compressed copy beside it
(FILE.br, FILE.gz, made by scripts/web-build) with its Content-Encoding when the browser takes
it, the right types, and cache lifetimes: the page, its worker and its manifest are checked
again at every visit (no-cache); a file named by its contents' hash is kept for ever
(immutable: a new build's has another name). Only on 127.0.0.1.

    serve.py PAGE_DIR PORT
"""
import functools
import http.server
import os
import re
import sys

TYPES = {".wasm": "application/wasm", ".js": "text/javascript", ".json": "application/json",
         ".webmanifest": "application/manifest+json", ".opus": "audio/ogg",
         ".data": "application/octet-stream"}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
# A name with its contents' hash (tools/web/hash_names.py), compressed copy or not.
HASHED = re.compile(r"\.[0-9a-f]{10}\.[^./]+(\.(gz|br))?$")


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        accepted = {part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")}
        self.encoding = None
        if os.path.isfile(path):
            for name, suffix in ENCODINGS:
                if name in accepted and os.path.isfile(path + suffix):
                    self.encoding = name
                    self.real_type = self.guess_type(path)
                    self.path = self.path.split("?")[0].split("#")[0] + suffix
                    if self.path.endswith("/" + suffix):
                        self.path = self.path[: -len(suffix)] + "index.html" + suffix
                    break
        return super().send_head()

    def send_header(self, keyword, value):
        if keyword.lower() == "content-type" and self.encoding:
            value = self.real_type
        super().send_header(keyword, value)

    def end_headers(self):
        if self.encoding:
            super().send_header("Content-Encoding", self.encoding)
        super().send_header("Vary", "Accept-Encoding")
        named = HASHED.search(self.path.split("?")[0])
        super().send_header("Cache-Control",
                            "public, max-age=31536000, immutable" if named else "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip())
    handler = functools.partial(Handler, directory=sys.argv[1])
    http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler).serve_forever()


if __name__ == "__main__":
    main()
