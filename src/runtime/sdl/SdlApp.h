// The desktop backend: a resizable portrait window, the SDL_Renderer that draws the engine's
// frames into it, SDL2_mixer sound and SDL input, driving Engine::frame once per display frame.
//
// The window opens at 9:16, as large as fits the display, high-DPI aware; the screen size the
// game sees is the drawable size in pixels and follows every resize. Rendering is accelerated
// with vsync where possible, else software with the loop paced to the target frame rate.
//
// Replays (Replay.h): record() writes every frame as the engine is fed it — the SDL input of
// that frame, its wall-clock duration, the drawable size and a focus loss. play() feeds a
// replay's frames instead of SDL's input, the clock and the window's size; the window still
// draws, scaled to fit, at the display's pace, and the run ends with the replay's last frame.
// Closing the window still ends either run.
#pragma once

#include "runtime/Engine.h"
#include "runtime/Replay.h"
#include "runtime/ReplayRecorder.h"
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

    // Both must outlive the run. play() sets the screen to the replay's starting size, so call
    // it before the first scene opens.
    void record(ReplayRecorder& recorder) { recorder_ = &recorder; }
    void play(const Replay& replay);

private:
    void loadAssets();
    void frame(double seconds);
    ReplayFrame nextFrame(double seconds, SDL_Point pixels, bool wentToBackground);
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
    ReplayRecorder* recorder_ = nullptr;
    const Replay* replay_ = nullptr;
    std::size_t replayNext_ = 0;
    SDL_Point logicalSize_{0, 0};
};

} // namespace rt::sdl
