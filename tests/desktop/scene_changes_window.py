#!/usr/bin/env python3
"""Every way a play leaves its scene, in the real window under Xvfb: the back key then retry,
the back key then menu, and a win then next. Each of those frames frees the scene it draws, so
in the sanitizer build this is where a draw of a freed object shows.

Level 1 is given a 5-second countdown (its stored time less the extra minute every play gets) and no target through the store, so a win comes quickly.
Exits 77 (skipped) without Xvfb or xdotool.

    scene_changes_window.py GAME OUT_DIR
"""
import json
import os
import shutil
import subprocess
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "replay"))
from virtual_display import start_virtual_display  # noqa: E402
import chain_bot  # noqa: E402

DESIGN_W, DESIGN_H = 720, 1280
PAUSE_RETRY = (360, 552)
PAUSE_MENU = (210, 552)
WIN_NEXT = (510, 877)
MAP_TILE_1 = (114, 266)


def float_bits(value):
    import struct
    return struct.unpack("<I", struct.pack("<f", value))[0]


def short_first_level(game, prefs):
    """The first run's store, with level 1 short and without a target, and the tutorial seen."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([game, "--headless", "--frames", "2", "--prefs", prefs], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(prefs) as f:
        _, body = f.read().split("\n", 1)
    entries = [e for e in json.loads(body) if e["key"] not in ("GameTime1", "Target1", "FT")]
    entries += [{"floatBits": float_bits(5.0 - 60.0), "key": "GameTime1"},
                {"int": 0, "key": "Target1"}, {"int": 1, "key": "FT"}]
    entries.sort(key=lambda e: e["key"])
    body = "[\n" + ",\n".join(json.dumps(e, separators=(",", ":"), sort_keys=True)
                              for e in entries) + "\n]\n"
    data = body.encode()
    with open(prefs, "w") as f:
        f.write("OrchardPrefs 1 %d %08x\n" % (len(data), zlib.crc32(data)))
        f.write(body)
    for stale in (prefs + ".bak", prefs + ".tmp"):
        if os.path.exists(stale):
            os.remove(stale)


class Window:
    def __init__(self, game, prefs, log_path):
        self.lines = []
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen([game, "--log", "--level", "1", "--prefs", prefs, "--print-board"],
                                     stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                     bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()
        self.window = None
        for _ in range(300):  # up to 30 s on a loaded machine
            found = subprocess.run(["xdotool", "search", "--name", "Orchard Chain"],
                                   capture_output=True, text=True).stdout.split()
            if found:
                self.window = found[0]
                break
            time.sleep(0.1)
        if not self.window:
            raise SystemExit("FAIL: no window appeared")
        self.geometry = chain_bot.window_geometry(self.window)

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line.rstrip("\n"))
            self.log.write(line)
            self.log.flush()

    def count(self, text):
        return sum(1 for line in list(self.lines) if text in line)

    def wait_count(self, text, count, seconds=60):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.count(text) >= count:
                return True
            if self.proc.poll() is not None:
                return False
            time.sleep(0.05)
        return False

    def expect(self, text, count, what):
        if not self.wait_count(text, count):
            raise SystemExit("FAIL: " + what)

    def tap(self, design):
        left, top, width, height = self.geometry
        k = min(width / DESIGN_W, height / DESIGN_H)
        x = left + round(width / 2 + (design[0] - DESIGN_W / 2) * k)
        y = top + round(height / 2 + (design[1] - DESIGN_H / 2) * k)
        chain_bot.xdo("mousemove", x, y)
        time.sleep(0.05)
        chain_bot.xdo("mousedown", 1)
        time.sleep(0.05)
        chain_bot.xdo("mouseup", 1)

    def back(self):
        chain_bot.xdo("key", "--window", self.window, "Escape")


def main():
    game_path, out = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            print("skipped:", tool, "is not installed")
            return 77
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    prefs = os.path.join(out, "prefs.json")
    short_first_level(game_path, prefs)
    xvfb = start_virtual_display()
    window = None
    try:
        # In a sanitizer build the display stack (D-Bus, the Mesa driver) leaks at exit in
        # windowed runs; the use of freed memory this test looks for is still caught.
        asan = os.environ.get("ASAN_OPTIONS")
        os.environ["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "detect_leaks=0"
        window = Window(game_path, prefs, os.path.join(out, "game.log"))
        window.expect("board 0 ", 1, "the play did not start")

        window.back()
        time.sleep(1.0)  # the pause panel comes in
        window.tap(PAUSE_RETRY)
        window.expect("board 0 ", 2, "retry on the pause panel did not start the play again")

        window.back()
        time.sleep(1.0)
        window.tap(PAUSE_MENU)
        time.sleep(2.0)  # the map comes in
        window.tap(MAP_TILE_1)
        window.expect("board 0 ", 3, "the map's first tile did not open a play")

        # A play this short is far from two minutes of play: once the stars are in, the game
        # says the full-screen ad waits, and the win panel stays uncovered.
        window.expect("Interstitial waits for", 1,
                      "the short play's result did not hold the full-screen ad back")
        window.tap(WIN_NEXT)
        window.expect("board 0 ", 4, "next on the win panel did not open level 2")
        time.sleep(1.0)  # frames of the new play, drawn after the old one was freed

        window.proc.terminate()
        window.proc.wait(timeout=30)
        time.sleep(0.2)
        text = "\n".join(window.lines)
        if "AddressSanitizer" in text or "runtime error:" in text:
            print(text[-4000:])
            raise SystemExit("FAIL: the sanitizers reported a fault")
        print("scene changes: retry, menu and next, exit", window.proc.returncode)
        return 0 if window.proc.returncode in (0, -15) else 1
    finally:
        if window and window.proc.poll() is None:
            window.proc.kill()
        xvfb.kill()


if __name__ == "__main__":
    sys.exit(main())
