#!/usr/bin/env python3
"""The real window at a shape wider than the game's widest (3:4) and after a resize, under Xvfb:
level 1 opened in a 1200 x 800 window, shown between two bars (OUT_DIR/fit-window-1200x800.png),
then the window resized to 600 x 900 under the same play, which keeps the shape it opened with
(OUT_DIR/fit-window-resized-600x900.png). Each picture is taken once the game has said the
board is dealt and the banner is up, and the window's pixels have stopped changing but for the
countdown. Exits 77 (skipped) without Xvfb, xdotool or ImageMagick's import.

    window_shapes.py GAME OUT_DIR
"""
import os
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "desktop"))
sys.path.insert(0, here)
import virtual_screen  # noqa: E402
from window_game import Failure, WindowGame, first_run_store, skip_without  # noqa: E402

# Room for the wide window and the resized one, with no window manager to move them.
DISPLAY = (1280, 1024)
# Two grabs in a row differing in less than this share of their pixels show a screen at rest:
# the countdown's bar and seconds change, falling fruits, a panel's entrance and a resize do not
# stay under it.
AT_REST = 0.01
DEADLINE = 60.0


def grab(window):
    """The window's size and its pixels, RGB, as `import` reads them."""
    size = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window],
                          capture_output=True, text=True, check=True).stdout
    g = dict(line.split("=") for line in size.split())
    pixels = subprocess.run(["import", "-window", window, "rgb:-"], capture_output=True,
                            check=True).stdout
    return (int(g["WIDTH"]), int(g["HEIGHT"])), pixels


def differing(a, b):
    if len(a) != len(b):
        return 1.0
    n = sum(1 for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3])
    return n / (len(a) / 3)


def wait_at_rest(game, size, what):
    """Grabs the window until two grabs in a row are of `size` and all but the same."""
    end = time.monotonic() + DEADLINE
    last = None
    while time.monotonic() < end:
        shape, pixels = grab(game.window)
        if shape == size and last is not None and differing(last, pixels) < AT_REST:
            return
        last = pixels if shape == size else None
        if game.proc.poll() is not None:
            game.fail(f"the game exited waiting for {what}")
    game.fail(f"no {what} within {DEADLINE:.0f} s")


def main():
    game_path, out = sys.argv[1], sys.argv[2]
    skipped = skip_without("Xvfb", "xdotool", "import")
    if skipped:
        return skipped
    os.makedirs(out, exist_ok=True)
    xvfb = virtual_screen.start(*DISPLAY)
    game = None
    try:
        with tempfile.TemporaryDirectory(prefix="orchard-shapes-") as scratch:
            prefs = os.path.join(scratch, "prefs.json")
            # The tutorial was seen: the play shows its board and runs its countdown.
            first_run_store(game_path, prefs, {"FT": 1})
            game = WindowGame(game_path, ["--prefs", prefs, "--size", "1200x800", "--level", "1",
                                          "--print-board", "--seed", "24301"], scratch)
            game.wait_for(lambda: game.boards, "level 1's board")
            game.wait_for(lambda: game.count("HandleAdLoaded event received"), "the banner")
            wait_at_rest(game, (1200, 800), "the play at rest at 1200 x 800")
            game.shot("fit-window-1200x800")
            os.replace(os.path.join(scratch, "fit-window-1200x800.png"),
                       os.path.join(out, "fit-window-1200x800.png"))
            subprocess.run(["xdotool", "windowsize", game.window, "600", "900"], check=True)
            wait_at_rest(game, (600, 900), "the play at rest at 600 x 900")
            game.shot("fit-window-resized-600x900")
            os.replace(os.path.join(scratch, "fit-window-resized-600x900.png"),
                       os.path.join(out, "fit-window-resized-600x900.png"))
            game.stop()
            game = None
        return 0
    except Failure as failure:
        print(failure)
        return 1
    finally:
        if game:
            game.stop()
        xvfb.kill()


if __name__ == "__main__":
    sys.exit(main())
