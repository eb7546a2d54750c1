"""The Python window tests' virtual display, as virtual_display.sh is the shell tests': an Xvfb
that picks a free display number itself and says it once it takes connections, so tests and
other X servers running side by side never race for one."""
import os
import subprocess


def start_virtual_display():
    """Starts Xvfb at 720 x 1280 and sets DISPLAY (and a silent sound driver) for what this
    process starts next; the caller kills the Xvfb it answers when done."""
    ready, ready_w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(ready_w), "-screen", "0", "720x1280x24",
                             "-nolisten", "tcp"], pass_fds=(ready_w,),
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


def stop_virtual_display(xvfb):
    """Ends the Xvfb and waits for it, so that its lock and socket are gone before the next test
    picks a display."""
    xvfb.terminate()
    try:
        xvfb.wait(timeout=10)
    except subprocess.TimeoutExpired:
        xvfb.kill()
        xvfb.wait()
