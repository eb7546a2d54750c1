// Every scene change of the game, the pause and resume of a play and the two switch toggles.
//
// The timed actions set the input lock, wait 0.5 s, act and clear the lock. Calling one runs it
// up to its wait (the lock is set then); hand the sequence at once to startSequence on an object
// that survives scene loads, the button dispatcher: dropped unstarted, it would leave the lock set
// for good, and started on the current scene's object it would die with the load it asks for.
#pragma once

#include "progress/Player.h"
#include "runtime/Sequence.h"

#include <memory>
#include <string_view>

class ButtonActionController {
public:
    static constexpr std::string_view HOME_SCENE = "HomeScene";
    static constexpr std::string_view MAPS_SCENE = "MapsScene";
    static constexpr std::string_view PLAY_SCENE = "PlayScene";
    static constexpr std::string_view RECORDS_SCENE = "RecordsScene";
    // The timed actions act this long after the tap, so its click and animation are seen first.
    static constexpr double ACTION_WAIT = 0.5;

    ButtonActionController() = delete;

    // Timed.
    static rt::Sequence openMap();
    static rt::Sequence backToTitle();
    static rt::Sequence resume();
    static rt::Sequence retry();
    static rt::Sequence menu();
    static rt::Sequence next();
    // Today's board, from the title or the map.
    static rt::Sequence openDaily();
    static rt::Sequence openRecords();

    // At once.
    static void toggleSound();
    static void toggleMusic();
    static void backToTitleAtOnce();
    // Plays the very record the tile holds: a win raises its stars and best score in place.
    static void playRecord(std::shared_ptr<Player> player);
    // Only a running play pauses: over a result it would set state 1 and show the pause panel
    // over the result panel, and under the tutorial the countdown has not started.
    static void pause();
};
