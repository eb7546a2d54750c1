// What the built assets lack: every picture, sound and font of the asset list that the build in
// an asset folder (atlas.json, audio/audio.json, fonts/) does not hold, each with what to do.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace assetcheck {

// One line per missing name, pictures then sounds then fonts, in asset-list order, e.g.
//   missing picture 'fruit_lemon': draw assets/art/board/fruit_lemon.svg
// Empty when everything is there.
std::vector<std::string> findMissing(const std::filesystem::path& assetDir);

} // namespace assetcheck
