// A greyscale copy of a picture, to check that the fruits differ by more than their hue.
#pragma once

#include <SDL.h>

namespace contactsheet {

// A new RGBA32 surface with each pixel's luma (Rec. 601) in r, g and b and its alpha kept;
// null (SDL_GetError says why) when it cannot be made. The caller frees it.
SDL_Surface* greyCopy(SDL_Surface* source);

} // namespace contactsheet
