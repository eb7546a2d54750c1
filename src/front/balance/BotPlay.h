// One play of one level by a bot, through the game's own input: it waits for the board to come
// to rest, thinks for its profile's time, presses on the first fruit of the chain it chose,
// drags through the cells at its finger's speed and lets go, until the countdown decides the
// result. It sees what a player sees (the board, the clock) and touches only the pointer.
//
// The play opens as a tile of the map opens it, for a returning player: the tutorial has been
// seen, so the countdown starts at once. The play ends when its result is decided, before the
// full-screen ad that follows a result is shown, so ads never stand in the bot's way.
#pragma once

#include "balance/BotProfile.h"

#include <cstdint>
#include <filesystem>

namespace balance {

struct PlayRequest {
    std::int32_t level = 1;
    BotProfile profile;
    // The deal and the bot's choices both follow from these.
    std::uint64_t dealSeed = 1;
    std::uint64_t botSeed = 1;
    // A folder of the caller's for the play's preference file; emptied when the play ends.
    std::filesystem::path scratch;
    // When set, the play is also written as a replay (--replay plays it back).
    std::filesystem::path replayFile;
    double stepSeconds = 1.0 / 60.0;
};

struct PlayResult {
    bool won = false;
    // 0 when lost, else 1..3.
    int stars = 0;
    int score = 0;
    int target = 0;
    // Seconds on the clock when the play began (the level's time and the extra time).
    double seconds = 0.0;
    int chains = 0;
    // Drags after which the game held a different chain than the bot meant to draw.
    int slips = 0;
    // False when the play never reached a result (a fault of the game or the bot).
    bool finished = false;
};

PlayResult playLevel(const PlayRequest& request);

} // namespace balance
