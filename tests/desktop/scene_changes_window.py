#!/usr/bin/env python3
"""Every way a play leaves its scene, in the real window under Xvfb: the back key then retry,
the back key then menu, and a win then next. Each of those frames frees the scene it draws, so
in the sanitizer build this is where a draw of a freed object shows.

Level 1 is given a 5-second countdown (its stored time less the extra minute every play gets) and no target through the store, so a win comes quickly.
Exits 77 (skipped) without Xvfb or xdotool.

    scene_changes_window.py GAME OUT_DIR
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_game import (MAP_TILE_1, Failure, WindowGame, first_run_store,  # noqa: E402
                         skip_without, start_virtual_display, stop_virtual_display)

PAUSE_RETRY = (360, 552)
PAUSE_MENU = (210, 552)
WIN_NEXT = (510, 877)


def main():
    game_path, out = sys.argv[1], sys.argv[2]
    skipped = skip_without("Xvfb", "xdotool", "import")
    if skipped:
        return skipped
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    prefs = os.path.join(out, "prefs.json")
    # Level 1 short (its stored time less the extra minute every play gets) and without a
    # target, and the tutorial seen: a win comes quickly.
    first_run_store(game_path, prefs, {"GameTime1": 5.0 - 60.0, "Target1": 0, "FT": 1})
    xvfb = start_virtual_display()
    game = None
    try:
        # In a sanitizer build the display stack (D-Bus, the Mesa driver) leaks at exit in
        # windowed runs; the use of freed memory this test looks for is still caught.
        asan = os.environ.get("ASAN_OPTIONS")
        env = dict(os.environ, ASAN_OPTIONS=(asan + ":" if asan else "") + "detect_leaks=0")
        game = WindowGame(game_path, ["--level", "1", "--prefs", prefs, "--print-board"], out,
                          env=env, log_file=os.path.join(out, "game.log"))
        game.wait_count("board 0 ", 1)

        paused = game.count("Play paused")
        game.key("Escape")
        game.wait_for(lambda: game.count("Play paused") > paused, "the pause panel")
        game.tap_until(PAUSE_RETRY, lambda: game.count("board 0 ") >= 2,
                       "the play again after retry on the pause panel")

        paused = game.count("Play paused")
        game.key("Escape")
        game.wait_for(lambda: game.count("Play paused") > paused, "the pause panel again")
        game.tap_until(PAUSE_MENU, game.scene("MapsScene"), "the map after menu")
        game.tap_until(MAP_TILE_1, lambda: game.count("board 0 ") >= 3,
                       "a play after the map's first tile")

        # A new player's first session: once the stars are in, the game says the full-screen ad
        # waits, and the win panel stays uncovered.
        game.wait_count("Interstitial waits for", 1)
        game.tap_until(WIN_NEXT, lambda: game.count("board 0 ") >= 4,
                       "level 2 after next on the win panel")
        # Level 2's first board is printed in its second frame: the frames that leave a play and
        # draw the next, where a draw of a freed object would show, have run.
        game.proc.terminate()
        game.proc.wait(timeout=30)
        game.reader.join(timeout=10)
        text = "\n".join(game.lines)
        if "AddressSanitizer" in text or "runtime error:" in text:
            print(text[-4000:])
            game.fail("the sanitizers reported a fault")
        print("scene changes: retry, menu and next, exit", game.proc.returncode)
        return 0 if game.proc.returncode in (0, -15) else 1
    except Failure as failure:
        print(failure)
        return 1
    finally:
        if game:
            game.stop()
        stop_virtual_display(xvfb)


if __name__ == "__main__":
    sys.exit(main())
