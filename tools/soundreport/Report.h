// The sound report: a table of every built clip and the checks that keep the mix even.
//
//   - no clip reaches full scale
//   - every sound of the game's table (scenes/AssetNames.h) is built
//   - among those, the effects' active loudness (see Analysis.h) lies within kEffectSpread dB,
//     the music sits kMusicBelow to kMusicFarBelow dB under the effects' median (under them, so
//     the effects read, but not so far that a cascade buries the tune), and in each rising
//     series (the chain notes select_1, select_2, ...; the praise calls praise_1, ...) every clip
//     sounds at least half a semitone above the one before
// Other clips (the showcase's) are listed and peak-checked only: they never play in the game.
#pragma once

#include "Analysis.h"

#include <array>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace soundreport {

constexpr double kEffectSpread = 3.0;
constexpr double kMusicBelow = 1.5;
constexpr double kMusicFarBelow = 5.0;
constexpr double kSmallestStep = 0.5; // semitones
// The name prefixes of the clips that climb in pitch, N after the prefix giving the order.
constexpr std::array<std::string_view, 2> kRisingSeries = {"select_", "praise_"};

// A clip's place in its rising series; index 0 for a clip in none.
struct RisingStep {
    std::string_view series;
    int index = 0;
};

struct ClipReport {
    std::string name;
    bool music = false;
    bool inGame = true; // one of the game's sounds, so part of the mix checks
    Measures measures;
    RisingStep rising;
    double pitchHz = 0.0; // clips of a rising series only
};

// The series and N for "select_N" or "praise_N", else index 0.
RisingStep risingStepOf(const std::string& name);

// One message per failed check, each naming the clip at fault; empty when all pass.
std::vector<std::string> checkClips(const std::vector<ClipReport>& clips);

// The game's sound names that `clips` lacks.
std::vector<std::string> missingGameSounds(const std::vector<ClipReport>& clips);

std::string formatTable(const std::vector<ClipReport>& clips);

// Reads the manifest (audio.json) and the files beside it, prints the table to `out` and the
// failures to `err`. Returns 0 when every check passes.
int runReport(const std::string& manifestPath, std::ostream& out, std::ostream& err);

} // namespace soundreport
