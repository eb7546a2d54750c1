"""A virtual display of a chosen size for the pictures of the real window: the window tests'
display is 720 x 1280, where the game opens its window at 90% of the height (648 x 1152). An
Xvfb that picks a free display number itself and says it once it takes connections, so that it
never races the tests' own displays for one."""
import os
import subprocess

# The game opens its window 9:16 at 90% of the display's height: this display gives it the
# design screen's 720 x 1280 exactly.
DESIGN_WINDOW_DISPLAY = (800, 1423)


def start(width, height):
    """Starts Xvfb at width x height and sets DISPLAY (and a silent sound driver) for what this
    process starts next; the caller kills the Xvfb it answers when done."""
    ready, ready_w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(ready_w), "-screen", "0",
                             f"{width}x{height}x24", "-nolisten", "tcp"], pass_fds=(ready_w,),
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(ready_w)
    with os.fdopen(ready) as pipe:
        number = pipe.readline().strip()
    if not number:
        xvfb.kill()
        raise SystemExit("FAIL: Xvfb did not start")
    os.environ["DISPLAY"] = ":" + number
    os.environ["SDL_AUDIODRIVER"] = "dummy"
    return xvfb
