#include "runtime/sdl/SdlAssets.h"

#include "runtime/AtlasManifest.h"
#include "runtime/AudioManifest.h"

#include <SDL.h>

namespace rt::sdl {

AssetFiles loadAssetFiles(Engine& engine, const std::string& assetDir) {
    AssetFiles files;
    loadAtlasManifest(assetDir + "/atlas.json", engine.sprites(), files.pages);
    loadAudioManifest(assetDir + "/audio/audio.json", engine.audioClips(), files.sounds);
    return files;
}

std::string defaultAssetDir() {
    std::string dir = "assets";
    if (char* base = SDL_GetBasePath()) {
        dir = std::string(base) + "assets";
        SDL_free(base);
    }
    return dir;
}

} // namespace rt::sdl
