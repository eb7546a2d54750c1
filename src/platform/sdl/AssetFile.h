// Opens an asset for SDL's loaders (pictures, sounds, fonts) only when it is a regular file, as
// the asset lists are read: a pipe put in a page's place would otherwise block the start for
// ever, a device feed it without end. Safe from any thread.
#pragma once

#include <SDL.h>
#include <string>

namespace rt::sdl {

// A stream SDL's loaders read and free (pass freesrc = 1), or null with SDL's error set.
SDL_RWops* openAssetFile(const std::string& path);

} // namespace rt::sdl
