// The sound report: a table of every built clip and the checks that keep the mix even.
//
//   - no clip reaches full scale
//   - every sound of the game's table (scenes/AssetNames.h) is built
//   - among those, the effects' active loudness (see Analysis.h) lies within kEffectSpread dB,
//     the music sits at least kMusicBelow dB under the quietest effect, and the chain notes
//     select_1, select_2, ... each sound at least half a semitone above the last
// Other clips (the showcase's) are listed and peak-checked only: they never play in the game.
#pragma once

#include "Analysis.h"

#include <ostream>
#include <string>
#include <vector>

namespace soundreport {

constexpr double kEffectSpread = 3.0;
constexpr double kMusicBelow = 3.0;
constexpr double kSmallestStep = 0.5; // semitones

struct ClipReport {
    std::string name;
    bool music = false;
    bool inGame = true; // one of the game's sounds, so part of the mix checks
    Measures measures;
    int selectIndex = 0;  // N of select_N; 0 for other clips
    double pitchHz = 0.0; // select clips only
};

// N for "select_N", else 0.
int selectIndexOf(const std::string& name);

// One message per failed check, each naming the clip at fault; empty when all pass.
std::vector<std::string> checkClips(const std::vector<ClipReport>& clips);

// The game's sound names that `clips` lacks.
std::vector<std::string> missingGameSounds(const std::vector<ClipReport>& clips);

std::string formatTable(const std::vector<ClipReport>& clips);

// Reads the manifest (audio.json) and the files beside it, prints the table to `out` and the
// failures to `err`. Returns 0 when every check passes.
int runReport(const std::string& manifestPath, std::ostream& out, std::ostream& err);

} // namespace soundreport
