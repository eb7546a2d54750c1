#!/usr/bin/env python3
"""The whole game in the real window under Xvfb, driven by xdotool as a player would play it.

Start-up, title, map, level 1 won with chains read from --print-board, next, level 2 lost, retry,
pause, menu, the map showing level 2 open, back to the title, and Escape quitting; then the saved
store must hold level 1's win and level 2 open. It is a new player's first session: neither
result brings the full-screen ad. A screenshot of each screen is saved
in OUT_DIR. Exits 77 (skipped) without Xvfb or xdotool.

    journey_window.py GAME OUT_DIR
"""
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_game import (HOME_SOUND, MAP_TILE_1, SOUND_RIM, TILE_BODY, Failure,  # noqa: E402
                         WindowGame, chain_bot, green, skip_without, sound_switch,
                         start_virtual_display, stop_virtual_display)

# Centres of what the journey taps, in design pixels from the top-left of the 720 x 1280 screen.
HOME_PLAY = (360, 860)
TUTORIAL_CLOSE = (360, 928)
WIN_NEXT = (510, 877)
LOSE_RETRY = (450, 800)
HUD_PAUSE = (662, 64)
PAUSE_MENU = (210, 552)
MAP_BACK = (72, 84)
# A point on a round green button's body, clear of its check mark.
BUTTON_BODY = (-34, 4)
# A level lasts over two minutes of play.
PLAY_DEADLINE = 200.0
HELD_BACK = "Interstitial waits for the player's second session"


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


def play_to_the_target(game):
    """Draws the best chain of each settled board until the score passes the target. A drag that
    met a locked board changes nothing: it is drawn again once the board has waited a while."""
    while True:
        board = game.wait_for(lambda: game.boards and game.boards[-1], "a board", PLAY_DEADLINE)
        if board.score >= board.target:
            return
        seen = len(game.boards)
        for _ in range(5):
            game.drag(chain_bot.best_chain(board.grid))
            try:
                game.wait_for(lambda: len(game.boards) > seen, "the board to settle", 10.0,
                              quiet=True)
                break
            except Failure:
                continue
        else:
            game.fail(f"five drags on the board {seen - 1} changed nothing")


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
        # A fixed deal keeps the journey's plays and pictures the same from run to run.
        game = WindowGame(game_path, ["--prefs", os.path.join(out, "prefs.json"), "--print-board",
                                      "--seed", "24301"], out)
        game.wait_for(lambda: game.count("Scene Startup opened"), "the start-up scene")
        game.wait_for(lambda: sum(game.colour((360, 640))) > 60, "the splash drawn")
        game.settled_shot("startup", 2.0)
        game.wait_for(lambda: sound_switch(game.colour(HOME_SOUND, SOUND_RIM)) == "on",
                      "the title with its sound switch")
        game.settled_shot("home")
        game.tap_until(HOME_PLAY, lambda: green(game.colour(MAP_TILE_1, TILE_BODY)),
                       "the map with level 1 open, after play")
        game.settled_shot("map")
        game.tap_until(MAP_TILE_1, game.scene("PlayScene"), "level 1's play after its tile")
        game.wait_for(lambda: green(game.colour(TUTORIAL_CLOSE, BUTTON_BODY)),
                      "the tutorial's button")
        game.settled_shot("play-tutorial")
        game.tap_until(TUTORIAL_CLOSE, lambda: game.count("Tutorial closed"),
                       "the tutorial closed")
        play_to_the_target(game)
        game.shot("play")
        # Once the win panel's stars are in, the game says the full-screen ad waits.
        game.wait_count(HELD_BACK, 1, PLAY_DEADLINE)
        game.settled_shot("win")
        game.tap_until(WIN_NEXT, game.scene("PlayScene"), "level 2's play after next")
        game.settled_shot("play-level2")
        game.wait_count(HELD_BACK, 2, PLAY_DEADLINE)
        game.settled_shot("lose")
        game.tap_until(LOSE_RETRY, game.scene("PlayScene"), "level 2 again after retry")
        paused = game.count("Play paused")
        game.tap_until(HUD_PAUSE, lambda: game.count("Play paused") > paused, "the pause panel")
        game.settled_shot("pause")
        game.tap_until(PAUSE_MENU, game.scene("MapsScene"), "the map after menu")
        game.settled_shot("map-after")
        game.tap_until(MAP_BACK, game.scene("HomeScene"), "the title after back")
        game.settled_shot("home-again")
        if game.count("HandleInterstitialOpened event received"):
            game.fail("a full-screen ad in a new player's first session")
        game.key("Escape")
        game.proc.wait(timeout=30)
        print("journey: exit", game.proc.returncode)
        if game.proc.returncode != 0:
            return game.proc.returncode
        return check_store(os.path.join(out, "prefs.json"))
    except Failure as failure:
        print(failure)
        return 1
    finally:
        if game:
            game.stop()
        stop_virtual_display(xvfb)


if __name__ == "__main__":
    sys.exit(main())
