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
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_game import (HOME_SOUND, MAP_TILE_1, SOUND_RIM, TILE_BODY, Failure,  # noqa: E402
                         WindowGame, green, skip_without, sound_switch, start_virtual_display,
                         stop_virtual_display)

HOME_PLAY = (360, 860)


def steady(game, what, test):
    """Waits until test() holds twice in a row (not a frame caught mid-change)."""
    streak = [0]

    def twice():
        streak[0] = streak[0] + 1 if test() else 0
        return streak[0] >= 2

    game.wait_for(twice, what)


def run(game):
    steady(game, "the title's sound switch showing on",
           lambda: sound_switch(game.colour(HOME_SOUND, SOUND_RIM)) == "on")
    state = "on"
    for n in range(1, 4):
        game.click(HOME_SOUND)
        want = "off" if state == "on" else "on"
        steady(game, f"click {n} on the sound switch turning it {want}",
               lambda: sound_switch(game.colour(HOME_SOUND, SOUND_RIM)) == want)
        state = want
        print(f"click {n}: the sound switch shows {state}")
    game.click(HOME_PLAY)
    steady(game, "the map after one click on play",
           lambda: green(game.colour(MAP_TILE_1, TILE_BODY)))
    print("the map is up")
    game.click(MAP_TILE_1)
    game.wait_for(lambda: game.count("show tutorial screen"),
                  "level 1's play after one click on its tile")
    print("level 1 is open")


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
        game = WindowGame(game_path, ["--prefs", os.path.join(out, "prefs.json")], out)
        run(game)
        game.shot("last")
        print("quick taps in the window passed")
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
