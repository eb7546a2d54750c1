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
from virtual_display import start_virtual_display, stop_virtual_display  # noqa: E402,F401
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


def sound_switch(rgb):
    """The title's sound switch by the colour of its rim: 'on' (orange), 'off' (cream) or None
    (anything else: the splash, a fade)."""
    r, g, b = rgb
    if r - b > 100 and b < 90:
        return "on"
    if r - b < 70 and b > 100:
        return "off"
    return None


def green(rgb):
    """An open level's tile, or a panel's green button."""
    r, g, b = rgb
    return g - b > 70 and g - r > 30


# Where those colours are read, in design pixels: the title's sound switch and a point on its rim
# clear of its glyph; level 1's tile and a point on its body clear of its number.
HOME_SOUND = (270, 1040)
SOUND_RIM = (-28, 28)
MAP_TILE_1 = (114, 266)
TILE_BODY = (-44, 0)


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
    def __init__(self, game, args, out, env=None, log_file=None):
        self.out = out
        self.lines = []
        self.boards = []
        self.log_file = open(log_file, "w") if log_file else None
        # X11 by name: were the display out of reach, SDL would open an invisible window instead.
        self.proc = subprocess.Popen(
            [game, "--log", *args], env=dict(env or os.environ, SDL_VIDEODRIVER="x11"),
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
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
            if self.log_file:
                self.log_file.write(line)
                self.log_file.flush()
            line = line.rstrip("\n")
            self.lines.append(line)
            if line.startswith("board "):
                head, rows = line, []
            elif head is not None and re.match(r"^\d \|", line):
                rows.append(line)
                if len(rows) == 7:
                    self.boards.append(Board(head, rows))
                    head = None

    def wait_for(self, ready, what, seconds=DEADLINE, quiet=False):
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
        if quiet:
            raise Failure(f"FAIL: no {what} within {seconds:.0f} s")
        self.fail(f"no {what} within {seconds:.0f} s")

    def scene(self, name):
        """A predicate: the scene `name` has opened once more than it had when this was made."""
        seen = self.count(f"Scene {name} opened")
        return lambda: self.count(f"Scene {name} opened") > seen

    def wait_count(self, text, count, seconds=DEADLINE):
        """Waits until `text` is in at least `count` of the lines the game printed."""
        self.wait_for(lambda: self.count(text) >= count, f"{count} lines with '{text}'", seconds)

    def count(self, text):
        return sum(1 for line in self.lines if text in line)

    def fail(self, message):
        if self.proc.poll() is not None:
            self.reader.join(timeout=10)  # the last lines it printed before it ended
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
        """A finger's tap: press, a moment, release (`click` brings both in one frame)."""
        x, y = self.point(design)
        chain_bot.xdo("mousemove", x, y)
        time.sleep(0.05)
        chain_bot.xdo("mousedown", 1)
        time.sleep(0.05)
        chain_bot.xdo("mouseup", 1)

    def click(self, design):
        """A press and its release together: the game sees both in one frame."""
        chain_bot.xdo("mousemove", *self.point(design), "click", 1)

    def tap_until(self, design, ready, what, seconds=DEADLINE, every=3.0):
        """Taps until `ready` answers true: a button that is still coming in (a panel's entrance,
        a fade) takes no tap, and one that has taken it is gone or has done its work. Fails at the
        deadline naming `what`."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.tap(design)
            try:
                return self.wait_for(ready, what, min(every, max(end - time.monotonic(), 0.05)),
                                     quiet=True)
            except Failure:
                if self.proc.poll() is not None:
                    raise
        self.fail(f"no {what} within {seconds:.0f} s of tapping")

    def key(self, name):
        chain_bot.xdo("key", "--window", self.window, name)

    def colour(self, design, offset=(0, 0)):
        """The mean colour of a 7 x 7 patch of the screen, as 0-255 red, green and blue."""
        x, y = self.point((design[0] + offset[0], design[1] + offset[1]))
        out = subprocess.run(
            ["import", "-window", "root", "-crop", f"7x7+{x - 3}+{y - 3}", "+repage",
             "-resize", "1x1!", "-format", "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]",
             "info:"], capture_output=True, text=True, check=True).stdout
        return tuple(int(v) for v in out.split())

    def drag(self, path):
        chain_bot.drag(self.geometry, path)

    def shot(self, name):
        subprocess.run(["import", "-window", self.window, os.path.join(self.out, name + ".png")])

    def _thumbnail(self):
        out = subprocess.run(["import", "-window", self.window, "-resize", "45x80!", "gray:-"],
                             capture_output=True)
        return out.stdout

    def settled_shot(self, name, seconds=6.0):
        """The screenshot once the window has stopped changing (an entrance or a fade is over):
        two small grabs a moment apart that agree. A screen that keeps moving (a looping glow)
        is taken as it is at the bound; pictures only, nothing is decided by it."""
        end = time.monotonic() + seconds
        last = self._thumbnail()
        while time.monotonic() < end:
            time.sleep(0.25)
            now = self._thumbnail()
            if len(now) == len(last) and sum(abs(a - b) for a, b in zip(now, last)) < 2 * len(now):
                break
            last = now
        self.shot(name)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.reader.join(timeout=10)
