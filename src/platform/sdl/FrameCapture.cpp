/*
 * Draws the engine's draw list through a software renderer into an in-memory surface and writes
 * that surface out as a PNG. Saving renders first, and each render checks that the surface still
 * matches the engine's screen, rebuilding surface, renderer and drawer together when it does not.
 * The PNG is encoded through a small SDL stream backed by a string, and the finished bytes then go
 * to the file in one call.
 */
#include "sdl/FrameCapture.h"

#include "runtime/AssetFiles.h"
#include "runtime/Log.h"
#include "runtime/WholeFile.h"

#include <SDL_image.h>
#include <cstring>

namespace rt::sdl {

namespace {

// An SDL stream into a string, so that the PNG is complete in memory before any of it is written.
struct MemoryOut {
    std::string bytes;
    std::size_t at = 0;
};

Sint64 memorySize(SDL_RWops* rw) {
    return static_cast<Sint64>(static_cast<MemoryOut*>(rw->hidden.unknown.data1)->bytes.size());
}

// The position may land past the end; the string grows only at the next write. A target below zero
// is an error and leaves the position alone.
Sint64 memorySeek(SDL_RWops* rw, Sint64 offset, int whence) {
    auto* out = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    const Sint64 base = whence == RW_SEEK_SET   ? 0
                        : whence == RW_SEEK_CUR ? static_cast<Sint64>(out->at)
                                                : static_cast<Sint64>(out->bytes.size());
    if (base + offset < 0) {
        return SDL_SetError("seek before the start");
    }
    out->at = static_cast<std::size_t>(base + offset);
    return static_cast<Sint64>(out->at);
}

size_t memoryWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* out = static_cast<MemoryOut*>(rw->hidden.unknown.data1);
    const std::size_t n = size * count;
    // Grows only when the write passes the end, so rewriting earlier bytes keeps the length. With
    // 4 bytes held and the position at 10, writing 3 resizes to 13 and bytes 4 to 9 become zero.
    if (out->bytes.size() < out->at + n) {
        out->bytes.resize(out->at + n);
    }
    std::memcpy(out->bytes.data() + out->at, data, n);
    out->at += n;
    return count;
}

size_t memoryRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}

// Frees only the stream; the MemoryOut belongs to encodePng's stack and is still read after the
// close.
int memoryClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

// False (with SDL's error set) when the surface could not be encoded.
bool encodePng(SDL_Surface* surface, std::string& png) {
    MemoryOut out;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        return false;
    }
    rw->size = memorySize;
    rw->seek = memorySeek;
    rw->read = memoryRead;
    rw->write = memoryWrite;
    rw->close = memoryClose;
    rw->hidden.unknown.data1 = &out;
    // The 1 hands the stream over to be closed by the call, so neither path below frees it.
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) {
        return false;
    }
    png = std::move(out.bytes);
    return true;
}

} // namespace

FrameCapture::FrameCapture(Engine& engine, const std::string& assetDir)
    : engine_(engine), assetDir_(assetDir) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_InitSubSystem(SDL_INIT_VIDEO);
    }
    ensureSize();
}

FrameCapture::~FrameCapture() {
    // Reverse order of creation: the drawer uses the renderer, and the renderer draws into the
    // surface.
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
    // Textures belong to the renderer they were made with, so a new size means loading every page
    // again.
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
        SDL_RenderPresent(renderer_);
    }
}

bool FrameCapture::save(const std::string& pngFile) {
    render();
    std::string png;
    // A null drawer means ensureSize had no renderer to give it, so there is no frame to encode.
    if (!drawer_ || !encodePng(surface_, png)) {
        tell("orchard-chain: the frame " + pngFile + " was not saved: " + IMG_GetError());
        return false;
    }
    if (const std::string problem = writeWholeFile(pngFile, png); !problem.empty()) {
        tell("orchard-chain: the frame " + pngFile + " was not saved: " + problem);
        return false;
    }
    return true;
}

} // namespace rt::sdl
