#!/usr/bin/env python3
"""Quick taps in the real window under Xvfb: `xdotool click` sends a press and its release
together, so the game sees both in one frame, and each must still count.

The title's sound switch is clicked three times (each click must flip its picture: on, off, on,
off), the title's play button once (the map must come up) and level 1's tile once (the play must
open). Every wait is for what the window shows or the game prints, with a generous deadline for
a loaded machine. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.

    quick_taps_window.py GAME OUT_DIR
"""
import os
import shutil
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "replay"))
from virtual_display import start_virtual_display  # noqa: E402
import chain_bot  # noqa: E402  (window geometry and xdotool)

DESIGN_W, DESIGN_H = 720, 1280
# Centres in design pixels from the top-left of the 720 x 1280 screen.
HOME_SOUND = (270, 1040)
HOME_PLAY = (360, 860)
MAP_TILE_1 = (114, 266)
# Where the colour is read: on the switch's rim, clear of its glyph; on the tile's body, clear of
# its number.
SOUND_RIM = (-28, 28)
TILE_BODY = (-44, 0)
DEADLINE = 30.0
# A sanitizer build on a machine busy with other window tests can take longer to open its window.
WINDOW_DEADLINE = 90.0


class Game:
    def __init__(self, game, out):
        self.lines = []
        # X11 by name: were the display out of reach, SDL would open an invisible window instead.
        self.proc = subprocess.Popen(
            [game, "--log", "--prefs", os.path.join(out, "prefs.json")],
            env=dict(os.environ, SDL_VIDEODRIVER="x11"),
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
        threading.Thread(target=self._read, daemon=True).start()
        self.geometry = None

    def find_window(self):
        window = None
        end = time.monotonic() + WINDOW_DEADLINE
        while window is None and time.monotonic() < end and self.proc.poll() is None:
            found = subprocess.run(["xdotool", "search", "--name", "Orchard Chain"],
                                   capture_output=True, text=True).stdout.split()
            window = found[0] if found else None
            time.sleep(0.1)
        if window is None:
            print("\n".join(self.lines[-20:]))
            print(f"FAIL: no window appeared (game exit status {self.proc.poll()})")
            return False
        self.geometry = chain_bot.window_geometry(window)
        return True

    def _read(self):
        for line in self.proc.stdout:
            self.lines.append(line.rstrip("\n"))

    def point(self, design, offset=(0, 0)):
        left, top, width, height = self.geometry
        k = min(width / DESIGN_W, height / DESIGN_H)
        return (left + round(width / 2 + (design[0] + offset[0] - DESIGN_W / 2) * k),
                top + round(height / 2 + (design[1] + offset[1] - DESIGN_H / 2) * k))

    def colour(self, design, offset):
        """The mean colour of a 7 x 7 patch, as 0-255 red, green and blue."""
        x, y = self.point(design, offset)
        out = subprocess.run(
            ["import", "-window", "root", "-crop", f"7x7+{x - 3}+{y - 3}", "+repage",
             "-resize", "1x1!", "-format", "%[fx:int(255*r)] %[fx:int(255*g)] %[fx:int(255*b)]",
             "info:"], capture_output=True, text=True, check=True).stdout
        return tuple(int(v) for v in out.split())

    def click(self, design):
        chain_bot.xdo("mousemove", *self.point(design), "click", 1)


def sound_switch(rgb):
    """'on' (orange), 'off' (cream) or None (anything else: the splash, a fade)."""
    r, g, b = rgb
    if r - b > 100 and b < 90:
        return "on"
    if r - b < 70 and b > 100:
        return "off"
    return None


def green_tile(rgb):
    r, g, b = rgb
    return g - b > 70 and g - r > 30


def wait_for(what, test):
    """Polls until test() holds twice in a row; False after the deadline."""
    end = time.monotonic() + DEADLINE
    streak = 0
    while time.monotonic() < end:
        streak = streak + 1 if test() else 0
        if streak == 2:
            return True
        time.sleep(0.1)
    print("FAIL:", what)
    return False


def run(game):
    if not wait_for("the title's sound switch never showed",
                    lambda: sound_switch(game.colour(HOME_SOUND, SOUND_RIM)) == "on"):
        return 1
    state = "on"
    for n in range(1, 4):
        game.click(HOME_SOUND)
        want = "off" if state == "on" else "on"
        if not wait_for(f"click {n} on the sound switch left it {state}",
                        lambda: sound_switch(game.colour(HOME_SOUND, SOUND_RIM)) == want):
            return 1
        state = want
        print(f"click {n}: the sound switch shows {state}")

    game.click(HOME_PLAY)
    if not wait_for("the click on play did not open the map",
                    lambda: green_tile(game.colour(MAP_TILE_1, TILE_BODY))):
        return 1
    print("the map is up")
    game.click(MAP_TILE_1)
    if not wait_for("the click on level 1's tile did not open its play",
                    lambda: any("show tutorial screen" in line for line in game.lines)):
        return 1
    print("level 1 is open")
    return 0


def main():
    game_path, out = sys.argv[1], sys.argv[2]
    for tool in ("Xvfb", "xdotool", "import"):
        if shutil.which(tool) is None:
            print("skipped:", tool, "is not installed")
            return 77
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    xvfb = start_virtual_display()
    game = None
    try:
        game = Game(game_path, out)
        result = run(game) if game.find_window() else 1
        subprocess.run(["import", "-window", "root", os.path.join(out, "last.png")])
        if result == 0:
            print("quick taps in the window passed")
        return result
    finally:
        if game and game.proc.poll() is None:
            game.proc.kill()
            game.proc.wait()
        xvfb.kill()
        xvfb.wait()


if __name__ == "__main__":
    sys.exit(main())
