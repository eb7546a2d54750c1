// Finds the built assets and registers them with the engine: sprites from the atlas manifest,
// clips from the audio manifest. Returns the files a backend loads behind them. No backend here:
// the headless program finds and registers the same assets without SDL.
#pragma once

#include "runtime/AudioManifest.h"
#include "runtime/Engine.h"

#include <string>
#include <vector>

namespace rt {

struct AssetFiles {
    std::vector<std::string> pages;
    AudioFiles sounds;
};

// The pictures come from `atlasDir` when given (another detail of the same atlas), else assetDir.
AssetFiles loadAssetFiles(Engine& engine, const std::string& assetDir,
                          const std::string& atlasDir = {});

// The assets folder of the running executable: beside it in the build tree, or in
// ../share/orchard-chain/assets when installed.
std::string defaultAssetDir();

} // namespace rt
