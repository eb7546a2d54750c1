// The list of rendered sounds. Each recipe's run writes its own list (so only changed recipes
// re-render); the build then merges them into the manifest the game reads:
//   {"clips": [{"name": "click", "file": "click.wav", "seconds": 0.21, "music": false}, ...]}
// Files are relative to the manifest's folder.
#pragma once

#include <string>
#include <vector>

namespace synth {

struct Clip {
    std::string name;
    std::string file;
    double seconds = 0.0;
    bool music = false;
};

std::string clipsToJson(const std::vector<Clip>& clips);

// Throws std::runtime_error naming the file at fault, also for a name listed twice.
std::vector<Clip> clipsFromJson(const std::string& text, const std::string& fileName);

// Sorted by name.
std::vector<Clip> mergeClips(const std::vector<std::vector<Clip>>& lists);

} // namespace synth
