/*
 * Converts the picture to a four-byte RGBA copy, then overwrites the three colour bytes of each
 * pixel in place, leaving the source alone.
 */
#include "Greyscale.h"

namespace contactsheet {

SDL_Surface* greyCopy(SDL_Surface* source) {
    SDL_Surface* grey = SDL_ConvertSurfaceFormat(source, SDL_PIXELFORMAT_RGBA32, 0);
    if (!grey) {
        return nullptr;
    }
    SDL_LockSurface(grey);
    for (int y = 0; y < grey->h; ++y) {
        // Rows are pitch bytes apart, which may exceed 4 * w.
        auto* p = static_cast<Uint8*>(grey->pixels) + y * grey->pitch;
        for (int x = 0; x < grey->w; ++x, p += 4) {
            // Adding 500 rounds to nearest: pure green gives 150185 / 1000 = 150.
            const int luma = (299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000;
            p[0] = p[1] = p[2] = static_cast<Uint8>(luma);
        }
    }
    SDL_UnlockSurface(grey);
    return grey;
}

} // namespace contactsheet
