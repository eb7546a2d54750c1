// The desktop backend: a resizable portrait window, the SDL_Renderer that draws the engine's
// frames into it, SDL2_mixer sound and SDL input, driving Engine::frame once per display frame.
//
// The window opens at 9:16, as large as fits the display, high-DPI aware; the screen size the
// game sees is the drawable size in pixels and follows every resize. Rendering is accelerated
// with vsync where possible, else software with the loop paced to the target frame rate.
#pragma once

#include "runtime/Engine.h"
#include "runtime/sdl/SdlAudio.h"
#include "runtime/sdl/SdlInput.h"
#include "runtime/sdl/SdlRenderer.h"

#include <SDL.h>
#include <memory>
#include <string>

namespace rt::sdl {

struct SdlAppOptions {
    std::string assetDir;
    std::string title = "Orchard Chain";
    bool software = false;
    // Stop after this many frames (0: run until the player quits).
    long maxFrames = 0;
    // Print "first-frame <monotonic ns>" to stdout when the first frame is presented.
    bool reportFirstFrame = false;
};

class SdlApp {
public:
    SdlApp(Engine& engine, SdlAppOptions options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // False when no window could be opened (the reason was logged).
    bool ok() const { return renderer_ != nullptr; }
    // Runs frames until the game quits, the window closes or maxFrames is reached.
    int run();
    SDL_Window* window() const { return window_; }

private:
    void loadAssets();
    void frame(double seconds);
    SDL_Point pixelSize() const;

    Engine& engine_;
    SdlAppOptions options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    bool vsync_ = false;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlAudio> audio_;
    SdlInput input_;
    long frames_ = 0;
};

} // namespace rt::sdl
