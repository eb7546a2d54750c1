// The atlas manifest: which sprites the build packed, onto which page images, where.
//
// The build (cmake/Art.cmake, tools/atlas) writes assets/atlas.json:
//
//   {
//     "format": "orchard-atlas",
//     "version": 1,
//     "pixelsPerUnit": 256,
//     "padding": 2,
//     "pages": [
//       {"file":"atlas-0.png","width":1216,"height":452}
//     ],
//     "sprites": [
//       {"name":"apple","page":0,"rect":[2,2,168,168],"size":[0.65625,0.65625],"pivot":[0.5,0.5]}
//     ]
//   }
//
// "rect" is x, y, width, height in pixels of the page, y downwards; "size" is in world units
// (pixels / pixelsPerUnit); "pivot" is a fraction of the size. The backend loads the manifest,
// then the page images, and uploads page i as the texture that Sprite::page == i draws from.
// No SDL here: the runtime core never includes a backend.
#pragma once

#include "runtime/Sprite.h"

#include <string>
#include <vector>

namespace rt {

// Adds every sprite of the manifest `file` to `sprites` (a name already there, such as a
// placeholder, is replaced in place, so renderers holding it see the picture) and sets
// `pageFiles` to the page images: the manifest's folder joined with each page's file name, so
// they open as they are from wherever `file` did; index i is Sprite::page i.
//
// A missing, unreadable or malformed manifest (bad JSON, wrong format or version, a sprite on a
// page that does not exist or outside its page, a duplicate name, ...) logs one line and answers
// false; nothing is added and `pageFiles` is left empty. The game then draws placeholders.
bool loadAtlasManifest(const std::string& file, SpriteLibrary& sprites,
                       std::vector<std::string>& pageFiles);

} // namespace rt
