"""The window tests' harness: the game in a real window on a virtual display, read through what it
prints (its log and --print-board) and driven through xdotool, with every wait ending at a
deadline that fails with a message, the last lines the game printed and a screenshot.

    display = start_virtual_display()
    game = WindowGame(path, ["--level", "1", "--print-board"], out)
    game.wait_for(lambda: game.boards, "the first board")
    game.drag(chain_bot.best_chain(game.boards[-1].grid))
"""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import threading
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "replay"))
from virtual_display import start_virtual_display  # noqa: E402,F401  (for the tests)
import chain_bot  # noqa: E402  (the board parser, the chain finder, xdotool)

DESIGN_W, DESIGN_H = 720, 1280
# Waits are for what the game prints or shows; these bound them on a loaded machine. A sanitizer
# build beside other window tests can take a long while to open its window.
WINDOW_DEADLINE = 90.0
DEADLINE = 60.0


class Failure(SystemExit):
    """A check that failed; the test exits non-zero with its message."""


def skip_without(*tools):
    """77 (skipped) when one of the tools is not installed, else None."""
    for tool in tools:
        if shutil.which(tool) is None:
            print("skipped:", tool, "is not installed")
            return 77
    return None


def first_run_store(game, prefs, changes=None):
    """The store a first run writes (the game headless for two frames), with `changes` (key ->
    int, float or str) written over it in the store's own format."""
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    subprocess.run([game, "--headless", "--frames", "2", "--prefs", prefs], env=env, check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with open(prefs) as f:
        _, body = f.read().split("\n", 1)
    entries = {e["key"]: e for e in json.loads(body)}
    for key, value in (changes or {}).items():
        if isinstance(value, float):
            entries[key] = {"floatBits": struct.unpack("<I", struct.pack("<f", value))[0],
                            "key": key}
        else:
            entries[key] = {"int" if isinstance(value, int) else "string": value, "key": key}
    body = "[\n" + ",\n".join(json.dumps(entries[k], separators=(",", ":"), sort_keys=True)
                              for k in sorted(entries)) + "\n]\n"
    data = body.encode()
    with open(prefs, "w") as f:
        f.write("OrchardPrefs 1 %d %08x\n" % (len(data), zlib.crc32(data)))
        f.write(body)
    for stale in (prefs + ".bak", prefs + ".tmp"):
        if os.path.exists(stale):
            os.remove(stale)


class Board:
    """One --print-board report: the grid (grid[x][y] = (kind, power)) and its numbers."""

    def __init__(self, head, rows):
        field = lambda name: int(re.search(name + r"=(-?\d+)", head).group(1))
        self.grid = chain_bot.parse_board(rows)
        self.score = field("score")
        self.target = field("target")
        self.state = field("state")
        self.frame = field("frame")


class WindowGame:
    def __init__(self, game, args, out, env=None):
        self.out = out
        self.lines = []
        self.boards = []
        # X11 by name: were the display out of reach, SDL would open an invisible window instead.
        self.proc = subprocess.Popen(
            [game, "--log", *args], env=dict(env or os.environ, SDL_VIDEODRIVER="x11"),
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()
        self.window = None
        self.wait_for(self._find_window, "the game's window", WINDOW_DEADLINE)
        self.geometry = chain_bot.window_geometry(self.window)

    def _find_window(self):
        found = subprocess.run(["xdotool", "search", "--name", "Orchard Chain"],
                               capture_output=True, text=True).stdout.split()
        self.window = found[0] if found else None
        return self.window

    def _read(self):
        head, rows = None, []
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            self.lines.append(line)
            if line.startswith("board "):
                head, rows = line, []
            elif head is not None and re.match(r"^\d \|", line):
                rows.append(line)
                if len(rows) == 7:
                    self.boards.append(Board(head, rows))
                    head = None

    def wait_for(self, ready, what, seconds=DEADLINE):
        """Polls `ready` until it answers something true, and answers that; at the deadline, or
        when the game has exited, fails naming `what`."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            value = ready()
            if value:
                return value
            if self.proc.poll() is not None:
                self.fail(f"the game exited (status {self.proc.returncode}) waiting for {what}")
            time.sleep(0.05)
        self.fail(f"no {what} within {seconds:.0f} s")

    def wait_count(self, text, count, seconds=DEADLINE):
        """Waits until `text` is in at least `count` of the lines the game printed."""
        self.wait_for(lambda: self.count(text) >= count, f"{count} lines with '{text}'", seconds)

    def count(self, text):
        return sum(1 for line in self.lines if text in line)

    def fail(self, message):
        print("\n".join(self.lines[-25:]))
        if self.window:
            self.shot("failure")
        raise Failure(f"FAIL: {message}")

    def point(self, design):
        """Screen pixels of a point given in design pixels from the top-left of 720 x 1280."""
        left, top, width, height = self.geometry
        k = min(width / DESIGN_W, height / DESIGN_H)
        return (left + round(width / 2 + (design[0] - DESIGN_W / 2) * k),
                top + round(height / 2 + (design[1] - DESIGN_H / 2) * k))

    def cell(self, x, y):
        return chain_bot.cell_pixel(self.geometry, x, y)

    def tap(self, design):
        x, y = self.point(design)
        chain_bot.xdo("mousemove", x, y)
        time.sleep(0.05)
        chain_bot.xdo("mousedown", 1)
        time.sleep(0.05)
        chain_bot.xdo("mouseup", 1)

    def drag(self, path):
        chain_bot.drag(self.geometry, path)

    def shot(self, name):
        subprocess.run(["import", "-window", self.window, os.path.join(self.out, name + ".png")])

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
