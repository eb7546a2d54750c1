#!/usr/bin/env python3
"""Records the game's own mix over long bot-played runs and counts the samples at full scale.

    record GAME OUT_DIR [--levels 1,2,3,4] [--seconds 130]
        plays each level in the real window under its own Xvfb with chain_bot.py (fast chains,
        cell after cell) for about --seconds of game, all levels side by side, and keeps each
        run as OUT_DIR/level-N.replay
    measure GAME REPLAY... [--format f32|s16] [--assets DIR]
        plays each replay back in a window on SDL's dummy video driver, side by side, while
        SDL's disk audio driver records the mix, and prints per replay and in all: the seconds
        recorded, the samples at full scale, the bursts they come in (runs of them less than
        10 ms apart), the peak and the samples over -1 dBFS. --format is the sample format the game opens its mixer in:
        f32 (floating point, this game) or s16 (16-bit, as builds before the mix limiter did)

The playback runs at the game's own pace, so measuring takes as long as the longest replay.
"""
import argparse
import array
import math
import os
import pathlib
import subprocess
import sys
import tempfile

RATE = 44100
CHANNELS = 2
FULL_SCALE = 32767.0 / 32768.0  # what a 16-bit device turns into its largest value
CEILING = 10 ** (-1 / 20)  # -1 dBFS: where the game's limiter holds the mix
BURST_GAP = RATE // 100  # 10 ms of frames
HERE = pathlib.Path(__file__).resolve().parent


def start_xvfb(workdir):
    r, w = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "720x1280x24",
                             "-nolisten", "tcp"], pass_fds=(w,),
                            stdout=subprocess.DEVNULL, stderr=open(workdir / "xvfb.log", "w"))
    os.close(w)
    with os.fdopen(r) as f:
        number = f.readline().strip()
    if not number:
        xvfb.kill()
        raise SystemExit("Xvfb did not start; see " + str(workdir / "xvfb.log"))
    return xvfb, ":" + number


def record(args):
    out = pathlib.Path(args.out_dir)
    out.mkdir(parents=True, exist_ok=True)
    frames = str(int(args.seconds * 60))
    moves = str(int(args.seconds / 2))  # a chain every two seconds at most
    runs = []
    for level in args.levels.split(","):
        work = out / ("level-" + level)
        work.mkdir(exist_ok=True)
        xvfb, display = start_xvfb(work)
        prefs = work / "prefs.json"
        if prefs.exists():
            prefs.unlink()
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        bot = subprocess.Popen(
            [sys.executable, str(HERE / "chain_bot.py"), args.game, "--level", level,
             "--seed", level, "--moves", moves, "--frames", frames, "--prefs", str(prefs),
             "--record", str(out / ("level-" + level + ".replay"))],
            env=env, stdout=open(work / "bot.out", "w"), stderr=open(work / "bot.err", "w"))
        runs.append((level, bot, xvfb))
    status = 0
    for level, bot, xvfb in runs:
        status |= bot.wait()
        xvfb.terminate()
        xvfb.wait()
        print("level", level, (out / ("level-" + level + "/bot.out")).read_text().strip())
    return status


def count(raw, fmt):
    samples = array.array("f" if fmt == "f32" else "h")
    with open(raw, "rb") as f:
        samples.frombytes(f.read())
    scale = 1.0 if fmt == "f32" else 1.0 / 32768.0
    at_full, bursts, last, peak, over = 0, 0, -BURST_GAP - 1, 0.0, 0
    for i, s in enumerate(samples):
        a = abs(s) * scale
        peak = max(peak, a)
        over += a > CEILING * 1.0001
        if a >= FULL_SCALE:
            at_full += 1
            frame = i // CHANNELS
            if frame - last > BURST_GAP:
                bursts += 1
            last = frame
    return len(samples) // CHANNELS / RATE, at_full, bursts, peak, over


LINE = "%-36s %7.1f s  %6d at full scale in %4d bursts  peak %6.2f dBFS  %7d over -1 dBFS"


def db(peak):
    return 20.0 * math.log10(peak) if peak > 0 else float("-inf")


def measure(args):
    work = pathlib.Path(tempfile.mkdtemp(prefix="orchard-mix-"))
    runs = []
    for n, replay in enumerate(args.replays):
        raw = work / ("%d.raw" % n)
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="disk",
                   SDL_DISKAUDIOFILE=str(raw))
        command = [args.game, "--replay", replay]
        if args.assets:
            command += ["--assets", args.assets]
        runs.append((replay, raw, subprocess.Popen(command, env=env, stdout=subprocess.PIPE,
                                                   stderr=subprocess.DEVNULL, text=True)))
    totals = [0.0, 0, 0, 0.0, 0]
    status = 0
    for replay, raw, game in runs:
        result = [l for l in game.communicate()[0].splitlines() if l.startswith("replay:")]
        status |= game.returncode
        seconds, at_full, bursts, peak, over = count(raw, args.format)
        raw.unlink()
        print(LINE % (replay, seconds, at_full, bursts, db(peak), over), " ".join(result))
        totals = [totals[0] + seconds, totals[1] + at_full, totals[2] + bursts,
                  max(totals[3], peak), totals[4] + over]
    print(LINE % ("all", totals[0], totals[1], totals[2], db(totals[3]), totals[4]))
    work.rmdir()
    return status


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawTextHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True)
    r = sub.add_parser("record")
    r.add_argument("game")
    r.add_argument("out_dir")
    r.add_argument("--levels", default="1,2,3,4")
    r.add_argument("--seconds", type=float, default=130.0)
    m = sub.add_parser("measure")
    m.add_argument("game")
    m.add_argument("replays", nargs="+")
    m.add_argument("--format", choices=["f32", "s16"], default="f32")
    m.add_argument("--assets")
    args = ap.parse_args()
    return record(args) if args.command == "record" else measure(args)


if __name__ == "__main__":
    sys.exit(main())
