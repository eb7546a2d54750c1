#include "runtime/AssetFiles.h"

#include "runtime/AtlasManifest.h"
#include "runtime/AudioManifest.h"

#include <filesystem>

namespace rt {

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
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string base = ec ? std::string("./") : exe.parent_path().string() + "/";
    for (const std::string& dir : {base + "assets", base + "../share/orchard-chain/assets"}) {
        if (std::filesystem::exists(dir + "/atlas.json", ec)) {
            return dir;
        }
    }
    return base + "assets";
}

} // namespace rt
