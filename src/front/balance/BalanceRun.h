// Plays every asked level many times with every asked profile, on worker processes (the engine
// is one per process), and gathers the results into a table. Each play's deal and choices follow
// from the run's seed, the level, the play's number and the profile only, so a run gives the same
// table whatever the number of workers.
//
// Workers are forked before any engine exists; each writes one line per finished play to a pipe
// and the parent reads them all, drawing a progress line while it waits.
#pragma once

#include "balance/BalanceTable.h"
#include "balance/BotProfile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <vector>

namespace balance {

struct RunPlan {
    std::int32_t firstLevel = 1;
    std::int32_t lastLevel = 90;
    int plays = 100;
    std::vector<BotProfile> profiles;
    int workers = 1;
    std::uint64_t seed = 1;
    double stepSeconds = 1.0 / 60.0;
    // When set, every play is also written there as a replay.
    std::filesystem::path replayDir;
};

struct Progress {
    int done = 0;
    int total = 0;
};

// The seeds of one play: the same deal for every profile, each profile choosing on its own.
std::uint64_t dealSeed(std::uint64_t runSeed, std::int32_t level, int play);
std::uint64_t botSeed(std::uint64_t deal, int profileIndex);

// Empty table and a logged line when the workers could not be started. `onProgress` is called
// after each finished play (and once at the start), in the parent.
BalanceTable runBalance(const RunPlan& plan, const std::function<void(Progress)>& onProgress = {});

} // namespace balance
