// How a kind of player plays: what it looks at on the board, how it picks a chain, how long it
// thinks and how fast its finger moves. A profile is a few numbers so that a designer can add
// one without touching the bot.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace balance {

enum class ChainPick {
    // Any chain it found, at random: a player who takes the first thing that works.
    Any,
    // The longest of those it found.
    Longest,
    // The most points it can foresee: length, power fruits fired and made, low clears.
    Points,
};

struct BotProfile {
    std::string name;
    // Chains it finds before choosing: the best from each start cell it glances at, in an order
    // of its own, until it has this many (49: from every cell).
    int looks = 49;
    // Longest chain it can see; longer ones go unnoticed.
    int maxLength = 49;
    ChainPick pick = ChainPick::Longest;
    // Seconds between the board coming to rest and the finger going down: mean and the
    // half-width of a uniform spread around it.
    double thinkSeconds = 1.0;
    double thinkSpread = 0.0;
    // How fast the finger crosses the board while drawing, in cells a second.
    double cellsPerSecond = 8.0;
    // How much of a chain's tail is searched from one start cell; bounds the time a choice takes
    // on a board of one kind, and keeps the bot deterministic (no wall clock).
    int searchNodes = 4000;
};

// casual, regular and expert.
const std::vector<BotProfile>& standardProfiles();
std::optional<BotProfile> profileNamed(std::string_view name);

} // namespace balance
