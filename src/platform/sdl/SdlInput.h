// Turns SDL events into the engine's input for one frame.
//
// The mouse's left button and the first finger are the one primary pointer. Touches also make
// synthetic mouse events (and mice synthetic touches); those are switched off by hints and,
// where they still arrive, ignored, so one touch is one press. Escape and the platform's back
// button (AC Back) are the back key. Focus loss and minimising are "going to the background".
#pragma once

#include "runtime/Input.h"
#include "runtime/ScreenFit.h"

#include <SDL.h>

namespace rt::sdl {

class SdlInput {
public:
    // Sets the hints that keep touch and mouse from echoing each other; call before SDL_Init.
    static void setHints();

    // Starts a frame: edges from the last frame are cleared, the position and held state stay.
    void beginFrame();
    // Feeds one event. `windowSize` is in SDL's window coordinates, `pixelSize` in drawable
    // pixels (they differ on high-DPI screens); `screen` is where the game's screen sits in the
    // drawable (ScreenFit.h), and pointer positions are given in it.
    void handle(const SDL_Event& e, SDL_Point windowSize, SDL_Point pixelSize, PixelRect screen);
    // The game's screen filling the whole drawable.
    void handle(const SDL_Event& e, SDL_Point windowSize, SDL_Point pixelSize) {
        handle(e, windowSize, pixelSize, {0, 0, pixelSize.x, pixelSize.y});
    }

    const FrameInput& frame() const { return frame_; }
    bool quitRequested() const { return quit_; }
    // True once per change into the background; cleared when the window comes back.
    bool takeWentToBackground();

private:
    void pointerAt(Vec2 pixelsTopLeft);

    FrameInput frame_;
    PixelRect screen_;
    SDL_FingerID finger_ = 0;
    bool fingerDown_ = false;
    bool mouseDown_ = false;
    bool quit_ = false;
    bool inBackground_ = false;
    bool wentToBackground_ = false;
};

} // namespace rt::sdl
