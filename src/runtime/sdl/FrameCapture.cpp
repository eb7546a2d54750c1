/*
 * Draws the engine's draw list into an in-memory surface with a software renderer and writes the
 * result as a PNG. Saving renders first, and each render first matches the surface to the engine's
 * screen size. A null drawer marks a failed setup: rendering then does nothing and saving answers
 * false.
 */
#include "runtime/sdl/FrameCapture.h"

#include "runtime/Log.h"
#include "runtime/sdl/SdlAssets.h"

#include <SDL_image.h>

namespace rt::sdl {

FrameCapture::FrameCapture(Engine& engine, const std::string& assetDir)
    : engine_(engine), assetDir_(assetDir) {
    // A video subsystem that already runs is kept; otherwise the dummy driver is enough, as no
    // window is opened.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    ensureSize();
}

FrameCapture::~FrameCapture() {
    drawer_.reset();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
}

void FrameCapture::ensureSize() {
    const int w = engine_.screen().width();
    const int h = engine_.screen().height();
    if (surface_ && surface_->w == w && surface_->h == h) {
        return;
    }
    // The drawer uses the renderer and the renderer draws into the surface, so they are released
    // in that order.
    drawer_.reset();
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) {
        log(std::string("Frames cannot be captured: ") + SDL_GetError());
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    drawer_ = std::make_unique<SdlRenderer>(renderer_, assetDir_ + "/fonts");
    drawer_->loadPages(loadAssetFiles(engine_, assetDir_).pages);
}

void FrameCapture::render() {
    render(engine_.drawList());
}

void FrameCapture::render(const DrawList& list) {
    ensureSize();
    if (drawer_) {
        drawer_->draw(list, engine_.camera(), engine_.screen());
        // Presenting flushes queued drawing into the surface that save() reads.
        SDL_RenderPresent(renderer_);
    }
}

bool FrameCapture::save(const std::string& pngFile) {
    render();
    if (!drawer_ || IMG_SavePNG(surface_, pngFile.c_str()) != 0) {
        log("Frame " + pngFile + " was not saved: " + IMG_GetError());
        return false;
    }
    return true;
}

} // namespace rt::sdl
