// A play of the day's board: choosing it (from the title's or the map's "daily" button, or
// --daily), and what its result does instead of a level's: the streak and the day's best in the
// store, and the share text.
#pragma once

#include <cstdint>
#include <string>

namespace daily {

// The calendar day the game plays: the one a test fixed, else the player's local date.
std::int32_t today();

// Makes today's board the play's choice; the caller opens the play scene.
void chooseToday();

// The result of a daily play (0 stars when lost): stored, and its share text handed to the
// front's sink. Answers the share text.
std::string finishPlay(bool won, std::int32_t score, std::int32_t stars);

// The share text of the day's best so far, as the result panel shows it.
std::string shareOfBest(std::int32_t day);

// The result's share button: the share text of the day's best, handed on again as asked for (the
// clipboard in the page, the terminal on the desktop).
void shareAgain();

} // namespace daily
