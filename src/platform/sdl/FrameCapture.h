// Saves frames as PNG with SDL's software renderer on a surface: the same drawing code as the
// window, with no display needed (the dummy video driver is enough).
#pragma once

#include "runtime/Engine.h"
#include "sdl/SdlRenderer.h"

#include <SDL.h>
#include <memory>
#include <string>

namespace rt::sdl {

class FrameCapture {
public:
    FrameCapture(Engine& engine, const std::string& assetDir);
    ~FrameCapture();
    FrameCapture(const FrameCapture&) = delete;
    FrameCapture& operator=(const FrameCapture&) = delete;

    // Draws the engine's current draw list at its screen size; false (logged) on failure.
    bool save(const std::string& pngFile);
    // Draws into the surface without saving (benchmarks).
    void render();
    // Draws `list` instead of the engine's, through the engine's camera (tests that compare a
    // frame with and without some of its items).
    void render(const DrawList& list);
    SDL_Surface* surface() const { return surface_; }
    const SdlRenderer* renderer() const { return drawer_.get(); }

private:
    void ensureSize();

    Engine& engine_;
    std::string assetDir_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> drawer_;
};

} // namespace rt::sdl
