#!/usr/bin/env python3
"""Plays Orchard Chain in its real window with the X pointer, for recording replays.

Starts the game under the current DISPLAY with --print-board and --record, reads each board the
game prints when it unlocks, picks the longest chain it can find (preferring chains through power
fruits, so that long chains make power fruits and later chains fire them) and drags it with
xdotool, cell by cell. Stops after --moves chains and closes the game by its frame limit.

    DISPLAY=:99 tools/replay/chain_bot.py build/orchard-chain --seed 7 --moves 6 \
        --record /tmp/cascade.replay
"""
import argparse
import re
import subprocess
import sys
import threading
import time

SIZE = 7
COLUMN_SPACE, ROW_SPACE = 0.658, 0.65
ROOT = (-1.98, -1.92)
VIEW_HEIGHT = 10.0  # the camera shows 10 world units from bottom to top
WILD = 8


def parse_board(lines):
    """lines: the 7 board rows as printed, top row first -> grid[x][y] = (kind, power)."""
    grid = [[None] * SIZE for _ in range(SIZE)]
    for line in lines:
        row, cells = line.split("|")
        y = int(row)
        for x, cell in enumerate(cells.split()):
            if cell[0] == ".":
                continue
            grid[x][y] = (int(cell[0]), "-rcxw".index(cell[1]))
    return grid


def joins(kind_fixed, cell):
    kind, _ = cell
    return kind == WILD or kind_fixed is None or kind == kind_fixed


def best_chain(grid):
    """The longest chain of one kind (wild fruits join any), power fruits counting extra."""
    best, best_value = [], -1.0
    deadline = time.monotonic() + 2.0

    def value(path):
        powers = sum(1 for (x, y) in path if grid[x][y][1] != 0)
        wilds = sum(1 for (x, y) in path if grid[x][y][0] == WILD)
        # A pair that holds a power fruit is not cleared; two wild fruits keep the second.
        if len(path) < 3 and powers:
            return -1.0
        return len(path) + (10.0 * powers if len(path) >= 3 else 0) - 2.0 * max(0, wilds - 1)

    def walk(path, kind):
        nonlocal best, best_value
        if time.monotonic() > deadline:
            return
        v = value(path)
        if v > best_value:
            best, best_value = list(path), v
        x, y = path[-1]
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                nx, ny = x + dx, y + dy
                if (dx or dy) and 0 <= nx < SIZE and 0 <= ny < SIZE and (nx, ny) not in path:
                    c = grid[nx][ny]
                    if c and joins(kind, c):
                        path.append((nx, ny))
                        walk(path, kind if c[0] == WILD else c[0])
                        path.pop()

    for x in range(SIZE):
        for y in range(SIZE):
            c = grid[x][y]
            if c:
                walk([(x, y)], None if c[0] == WILD else c[0])
    return best


def window_geometry(window):
    out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                         capture_output=True, text=True, check=True).stdout
    g = dict(line.split("=") for line in out.split())
    return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])


def cell_pixel(geometry, x, y):
    left, top, width, height = geometry
    scale = height / VIEW_HEIGHT
    wx = ROOT[0] + COLUMN_SPACE * x
    wy = ROOT[1] + ROW_SPACE * y
    return left + round(width / 2 + wx * scale), top + round(height / 2 - wy * scale)


def xdo(*args):
    subprocess.run(["xdotool", *map(str, args)], check=True)


def drag(geometry, path, step=0.07):
    px = [cell_pixel(geometry, x, y) for x, y in path]
    xdo("mousemove", *px[0])
    time.sleep(step)
    xdo("mousedown", 1)
    time.sleep(step)
    for p in px[1:]:
        xdo("mousemove", *p)
        time.sleep(step)
    xdo("mouseup", 1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("game")
    ap.add_argument("--seed", default="7")
    ap.add_argument("--level", default="1")
    ap.add_argument("--moves", type=int, default=6)
    ap.add_argument("--record", required=True)
    ap.add_argument("--prefs", required=True)
    ap.add_argument("--frames", default="3000")
    args = ap.parse_args()

    game = subprocess.Popen(
        [args.game, "--log", "--level", args.level, "--seed", args.seed, "--prefs", args.prefs,
         "--record", args.record, "--print-board", "--frames", args.frames],
        stdout=subprocess.PIPE, text=True, bufsize=1)
    boards, lines = [], []
    done = threading.Event()

    def read():
        block = None
        for line in game.stdout:
            lines.append(line.rstrip("\n"))
            if line.startswith("board "):
                block = []
            elif block is not None and re.match(r"^\d \|", line):
                block.append(line.rstrip("\n"))
                if len(block) == SIZE:
                    boards.append(parse_board(block))
                    block = None
        done.set()

    threading.Thread(target=read, daemon=True).start()
    window = subprocess.run(["xdotool", "search", "--sync", "--name", "Orchard Chain"],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    geometry = window_geometry(window)
    # A fresh preference file opens the play on the tutorial panel: its close control sits at
    # (360, 928) of the 720 x 1280 design screen. Elsewhere the tap lands below the board.
    time.sleep(1.0)
    left, top, width, height = geometry
    xdo("mousemove", left + round(360 * width / 720), top + round(928 * height / 1280))
    xdo("click", 1)
    seen = 0
    for _ in range(args.moves):
        while len(boards) <= seen and not done.is_set():
            time.sleep(0.05)
        if done.is_set() and len(boards) <= seen:
            break
        grid = boards[-1]
        seen = len(boards)
        # Fruits may still be falling into place when the board unlocks.
        time.sleep(1.6)
        path = best_chain(grid)
        powers = sum(1 for (x, y) in path if grid[x][y][1] != 0)
        print("bot: chain", path, "powers", powers, file=sys.stderr)
        drag(geometry, path)
    # Let the last chain settle, then wait for the frame limit to end the run.
    done.wait()
    game.wait()
    for line in lines:
        if line.startswith("replay:"):
            print(line)
    return game.returncode


if __name__ == "__main__":
    sys.exit(main())
