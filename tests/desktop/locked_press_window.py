#!/usr/bin/env python3
"""A press that lands while the board is locked draws nothing, in the real window under Xvfb.

A chain is cleared; while its fruits clear and the board refills (locked), the finger presses on
a fruit of a column the chain did not touch and holds until the board has settled, then drags
through a chain there and lets go. That late drag had no press the board took: it must clear
nothing. A proper chain drawn next scores exactly its own points, which it could not if the
late drag had been played (it would have cleared first, and taken the board's lock).

The shuffle of a board with no move locks the board the same way, but a deal with no move does
not come up in play (the board_help tests shuffle one headless, and press through its glide).
Exits 77 (skipped) without Xvfb, xdotool or ImageMagick.

    locked_press_window.py GAME OUT_DIR
"""
import os
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_game import (Failure, WindowGame, chain_bot, first_run_store,  # noqa: E402
                         skip_without, start_virtual_display, stop_virtual_display)


def plain_chains(grid, longest=5):
    """Every chain of 3 to `longest` plain fruits of one kind (no wild, no power), as cell lists."""
    found = []

    def walk(path, kind):
        if len(path) >= 3:
            found.append(list(path))
        if len(path) == longest:
            return
        x, y = path[-1]
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                nx, ny = x + dx, y + dy
                if (dx or dy) and 0 <= nx < 7 and 0 <= ny < 7 and (nx, ny) not in path \
                        and grid[nx][ny] == (kind, 0):
                    path.append((nx, ny))
                    walk(path, kind)
                    path.pop()

    for x in range(7):
        for y in range(7):
            kind, power = grid[x][y]
            if kind != chain_bot.WILD and power == 0:
                walk([(x, y)], kind)
    return found


def points(chain):
    return (10 * len(chain) - 20) * len(chain)


def main():
    game_path, out = sys.argv[1], sys.argv[2]
    skipped = skip_without("Xvfb", "xdotool", "import")
    if skipped:
        return skipped
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    xvfb = start_virtual_display()
    game = None
    try:
        prefs = os.path.join(out, "prefs.json")
        first_run_store(game_path, prefs, {"FT": 1})  # the tutorial seen: the countdown runs
        game = WindowGame(game_path, ["--level", "1", "--seed", "11", "--print-board", "--prefs",
                                      prefs], out)
        first = game.wait_for(lambda: game.boards and game.boards[0], "the dealt board")
        chains = plain_chains(first.grid)
        # The late drag's chain lies in columns the first chain leaves as they are.
        pairs = [(a, b) for a in chains if len(a) == 3 for b in chains
                 if not {x for x, _ in a} & {x for x, _ in b}]
        if not pairs:
            game.fail("the deal has no two chains in separate columns")
        cleared, late = pairs[0]
        game.drag(cleared)
        # At once, while the cleared fruits go and the board refills: press and hold.
        chain_bot.xdo("mousemove", *game.cell(*late[0]))
        chain_bot.xdo("mousedown", 1)
        settled = game.wait_for(lambda: len(game.boards) >= 2 and game.boards[1],
                                "the board settling after the first chain")
        if any(settled.grid[x][y] != first.grid[x][y] for x, y in late):
            game.fail("the late chain's cells changed with the refill")
        for x, y in late[1:]:
            chain_bot.xdo("mousemove", *game.cell(x, y))
            time.sleep(0.07)
        chain_bot.xdo("mouseup", 1)
        game.shot("after-late-drag")

        # A proper chain, of another length than the late one so that their points differ.
        control = next((c for c in plain_chains(settled.grid) if len(c) != len(late)), None)
        if control is None:
            game.fail("the settled board has no chain for the control")
        game.drag(control)
        after = game.wait_for(lambda: len(game.boards) >= 3 and game.boards[2],
                              "the board settling after the control chain")
        gained = after.score - settled.score
        print(f"locked press: the late drag over {len(late)} fruits, then a chain of "
              f"{len(control)} that gained {gained} (its own points {points(control)})")
        if gained != points(control):
            game.fail(f"the score moved by {gained}, not the control chain's {points(control)}: "
                      "the drag of the press made while the board was locked was played")
        print("locked press: the drag whose press came while the board was locked drew nothing")
        return 0
    except Failure as failure:
        print(failure)
        return 1
    finally:
        if game:
            game.stop()
        stop_virtual_display(xvfb)


if __name__ == "__main__":
    sys.exit(main())
