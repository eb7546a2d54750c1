// Every name of AssetNames.h by kind, for the asset tools and their tests. Keep it in step with
// AssetNames.h: a test reads that header and fails on a name listed here nowhere.
#pragma once

#include "scenes/AssetNames.h"

#include <vector>

namespace assets {

// Pictures the way the scenes group them; `folder` is where under assets/art/ they are drawn.
struct PictureGroup {
    Name title;
    Name folder;
    std::vector<Name> names;
};

std::vector<PictureGroup> pictureGroups();
// Every picture, group after group.
std::vector<Name> pictureNames();
// The sound player's clips, then the music.
std::vector<Name> soundNames();
std::vector<Name> fontNames();

// Pictures that cover the whole screen: drawn under a backdrops/ folder (see cmake/Art.cmake).
bool isFullScreen(Name picture);

} // namespace assets
