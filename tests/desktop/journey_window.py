#!/usr/bin/env python3
"""The whole game in the real window under Xvfb, driven by xdotool as a player would play it.

Start-up, title, map, level 1 won with chains read from --print-board, the full-screen ad
(whose cover keeps the win panel's buttons from being pressed) closed, next, level 2 lost and its
ad closed, retry, pause, menu, the map showing level 2 open, back to the title, and Escape quitting; then
the saved store must hold level 1's win and level 2 open. A screenshot of each screen is saved
in OUT_DIR. Exits 77 (skipped) without Xvfb or xdotool.

    journey_window.py GAME OUT_DIR
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                                "replay"))
from virtual_display import start_virtual_display  # noqa: E402
import chain_bot  # noqa: E402  (the board parser and the chain finder)

DESIGN_W, DESIGN_H = 720, 1280
# Centres of what the journey taps, in design pixels from the top-left of the 720 x 1280 screen.
HOME_PLAY = (360, 860)
TUTORIAL_CLOSE = (360, 928)
WIN_NEXT = (510, 877)
LOSE_RETRY = (450, 800)
HUD_PAUSE = (662, 64)
PAUSE_MENU = (210, 552)
MAP_BACK = (72, 84)
# The ad's close control: 80 px square, 24 px in from the top-right corner.
AD_CLOSE = (656, 64)
# Level 1's tile: page 0's first tile, at world (-1.92, 3.14 - 0.22) with 128 px per unit.
MAP_TILE_1 = (114, 266)


class Game:
    def __init__(self, game, out):
        self.out = out
        self.lines = []
        self.boards = []
        self.proc = subprocess.Popen(
            # A fixed deal keeps the journey's plays and pictures the same from run to run.
            [game, "--log", "--prefs", os.path.join(out, "prefs.json"), "--print-board",
             "--seed", "24301"],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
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
        block = None
        for line in self.proc.stdout:
            line = line.rstrip("\n")
            self.lines.append(line)
            if line.startswith("board "):
                block = [line]
            elif block is not None and re.match(r"^\d \|", line):
                block.append(line)
                if len(block) == 8:
                    field = lambda name: int(re.search(name + r"=(-?\d+)", block[0]).group(1))
                    self.boards.append((chain_bot.parse_board(block[1:]), field("score"),
                                        field("target")))
                    block = None

    def point(self, design):
        left, top, width, height = self.geometry
        k = min(width / DESIGN_W, height / DESIGN_H)
        return (left + round(width / 2 + (design[0] - DESIGN_W / 2) * k),
                top + round(height / 2 + (design[1] - DESIGN_H / 2) * k))

    def tap(self, design, wait=0.0):
        x, y = self.point(design)
        chain_bot.xdo("mousemove", x, y)
        time.sleep(0.08)
        chain_bot.xdo("mousedown", 1)
        time.sleep(0.08)
        chain_bot.xdo("mouseup", 1)
        time.sleep(wait)

    def shot(self, name):
        subprocess.run(["import", "-window", self.window, os.path.join(self.out, name + ".png")],
                       check=True)
        print("shot", name)

    def count(self, text):
        return sum(1 for line in self.lines if text in line)

    def close_ad(self, closed):
        self.tap(AD_CLOSE, wait=0.3)
        if not self.wait_count("HandleInterstitialClosed event received", closed, 5):
            raise SystemExit("FAIL: the ad's close control did not close it")

    def wait_count(self, text, count, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.count(text) >= count:
                return True
            time.sleep(0.1)
        return False


def check_store(path):
    """The saved records: level 1 won with stars and its best score, level 2 open, 3 locked."""
    with open(path) as f:
        header, body = f.read().split("\n", 1)
    values = {e["key"]: next(v for k, v in e.items() if k != "key") for e in json.loads(body)}
    problems = []
    if values.get("Stars1", 0) < 1 or values.get("HightScore1", 0) <= 0:
        problems.append("level 1 has no win recorded")
    if values.get("Locked2") != "1" or values.get("Locked3") != "0":
        problems.append("level 2 should be open and level 3 locked")
    if values.get("FT") != 1:
        problems.append("the tutorial is not marked seen")
    for p in problems:
        print("FAIL:", p)
    print("store:", {k: values.get(k) for k in ("Stars1", "HightScore1", "Locked2", "Locked3")})
    return 1 if problems else 0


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
        time.sleep(1.5)
        game.shot("startup")
        time.sleep(3.5)
        game.shot("home")
        game.tap(HOME_PLAY, wait=1.5)
        game.shot("map")
        game.tap(MAP_TILE_1, wait=1.5)
        game.shot("play-tutorial")
        game.tap(TUTORIAL_CLOSE, wait=0.5)
        while True:
            while not game.boards:
                time.sleep(0.1)
            grid, score, target = game.boards[-1]
            seen = len(game.boards)
            if score >= target:
                break
            time.sleep(1.6)  # every fruit lands before the next chain
            path = chain_bot.best_chain(grid)
            chain_bot.drag(game.geometry, path)
            while len(game.boards) == seen:
                time.sleep(0.1)
        game.shot("play")
        # The play lasted over two minutes: once the win panel's stars are in, the test
        # network's full-screen ad covers it; the panel's buttons cannot be pressed through it.
        if not game.wait_count("HandleInterstitialOpened event received", 1, 140):
            raise SystemExit("FAIL: level 1 did not end with the full-screen ad")
        time.sleep(0.5)
        game.shot("win-ad")
        banners = game.count("Showing Banner")
        game.tap(WIN_NEXT, wait=1.0)
        if game.count("Showing Banner") != banners:
            raise SystemExit("FAIL: the win panel's next button was pressed through the ad")
        game.close_ad(1)
        time.sleep(1.5)  # the stars come in
        game.shot("win")
        game.tap(WIN_NEXT, wait=1.5)
        game.shot("play-level2")
        if not game.wait_count("HandleInterstitialOpened event received", 2, 140):
            raise SystemExit("FAIL: level 2 did not end with the full-screen ad")
        game.close_ad(2)
        game.shot("lose")
        game.tap(LOSE_RETRY, wait=1.5)
        game.tap(HUD_PAUSE, wait=0.8)
        game.shot("pause")
        game.tap(PAUSE_MENU, wait=1.5)
        game.shot("map-after")
        game.tap(MAP_BACK, wait=1.5)
        game.shot("home-again")
        chain_bot.xdo("key", "--window", game.window, "Escape")
        game.proc.wait(timeout=10)
        print("journey: exit", game.proc.returncode)
        if game.proc.returncode != 0:
            return game.proc.returncode
        return check_store(os.path.join(out, "prefs.json"))
    finally:
        if game and game.proc.poll() is None:
            game.proc.kill()
        xvfb.kill()


if __name__ == "__main__":
    sys.exit(main())
