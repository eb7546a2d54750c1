#include "runtime/sdl/SdlAssets.h"

#include "runtime/AtlasManifest.h"
#include "runtime/AudioManifest.h"

#include <SDL.h>
#include <filesystem>

namespace rt::sdl {

AssetFiles loadAssetFiles(Engine& engine, const std::string& assetDir,
                          const std::string& atlasDir) {
    AssetFiles files;
    loadAtlasManifest((atlasDir.empty() ? assetDir : atlasDir) + "/atlas.json", engine.sprites(),
                      files.pages);
    loadAudioManifest(assetDir + "/audio/audio.json", engine.audioClips(), files.sounds);
    return files;
}

std::string defaultAssetDir() {
    // In the build tree the assets sit beside the executable; installed, the executable is in
    // <prefix>/bin and the assets in <prefix>/share/orchard-chain/assets.
    std::string base;
    if (char* path = SDL_GetBasePath()) {
        base = path;
        SDL_free(path);
    }
    for (const std::string& dir : {base + "assets", base + "../share/orchard-chain/assets"}) {
        std::error_code ec;
        if (std::filesystem::exists(dir + "/atlas.json", ec)) {
            return dir;
        }
    }
    return base + "assets";
}

} // namespace rt::sdl
