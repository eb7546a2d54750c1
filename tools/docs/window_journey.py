#!/usr/bin/env python3
"""The window journey's screens (tests/desktop/journey_window.py, which plays the whole game with
xdotool under Xvfb) at the game's design size: the journey as it is, on a display where the game
opens its window at 720 x 1280. Its screenshots go to OUT_DIR, named as the journey names them.

    window_journey.py GAME OUT_DIR
"""
import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, "..", "..", "tests", "desktop"))
sys.path.insert(0, here)
import journey_window  # noqa: E402
import virtual_screen  # noqa: E402

journey_window.start_virtual_display = lambda: virtual_screen.start(
    *virtual_screen.DESIGN_WINDOW_DISPLAY)

if __name__ == "__main__":
    sys.exit(journey_window.main())
