// SDL events become the engine's input: one pointer, the back key, going to the background.
#include "sdl/SdlInput.h"

#include <gtest/gtest.h>

namespace {

// The tests pass both sizes with each event. SDL gives mouse positions in window points while the
// expected pointer positions are in pixels, so a mouse coordinate must double on the way.
constexpr SDL_Point kWindow{360, 640};
constexpr SDL_Point kPixels{720, 1280}; // a high-DPI window: two pixels per point

// The default `which` of 0 stands for an ordinary mouse; SDL_TOUCH_MOUSEID marks the mouse events
// that SDL makes up from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Touch positions are fractions of the window, 0 to 1 from its top-left corner, not points as for
// the mouse.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(SDL_Keycode sym, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

SDL_Event window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    return e;
}

} // namespace

TEST(SdlInput, MouseIsThePointerInPixelsFromTheBottomLeft) {
    rt::sdl::SdlInput in;
    in.beginFrame();
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 90, 160), kWindow, kPixels);
    EXPECT_TRUE(in.frame().pointerWentDown);
    EXPECT_TRUE(in.frame().pointerHeld);
    EXPECT_FLOAT_EQ(in.frame().pointerPosition.x, 180.0f);
    // SDL counts y down from the top and the engine up from the bottom: 160 points are 320 pixels
    // down, which leaves 960.
    EXPECT_FLOAT_EQ(in.frame().pointerPosition.y, 1280.0f - 320.0f);
    // A new frame clears the went-down edge but not the held state, which lasts until the release.
    in.beginFrame();
    EXPECT_FALSE(in.frame().pointerWentDown);
    EXPECT_TRUE(in.frame().pointerHeld);
    in.handle(mouseButton(SDL_MOUSEBUTTONUP, 90, 160), kWindow, kPixels);
    EXPECT_TRUE(in.frame().pointerWentUp);
    EXPECT_FALSE(in.frame().pointerHeld);
}

TEST(SdlInput, ATouchIsOnePressEvenWithItsSyntheticMouseEvents) {
    rt::sdl::SdlInput in;
    in.beginFrame();
    in.handle(finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), kWindow, kPixels);
    // If this were taken as a press of its own, the pointer would jump to (20, 1260) and the
    // position checks below would fail.
    in.handle(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), kWindow, kPixels);
    in.handle(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), kWindow, kPixels); // a second finger
    EXPECT_TRUE(in.frame().pointerWentDown);
    // Finger 7 still leads: 0.25 of 720 is 180, and half of 1280 is 640 from either edge.
    EXPECT_FLOAT_EQ(in.frame().pointerPosition.x, 180.0f);
    EXPECT_FLOAT_EQ(in.frame().pointerPosition.y, 640.0f);
    in.beginFrame();
    // Neither the second finger's lift nor the synthetic release may end the press; it belongs to
    // finger 7 until that one lifts.
    in.handle(finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f), kWindow, kPixels);
    in.handle(finger(SDL_FINGERUP, 8, 0.1f, 0.1f), kWindow, kPixels);
    in.handle(mouseButton(SDL_MOUSEBUTTONUP, 10, 10, SDL_TOUCH_MOUSEID), kWindow, kPixels);
    EXPECT_FALSE(in.frame().pointerWentUp);
    EXPECT_TRUE(in.frame().pointerHeld);
    in.handle(finger(SDL_FINGERUP, 7, 0.5f, 0.5f), kWindow, kPixels);
    EXPECT_TRUE(in.frame().pointerWentUp);
    EXPECT_FALSE(in.frame().pointerHeld);
}

TEST(SdlInput, EscapeAndThePlatformBackButtonAreTheBackKey) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode code;
        bool repeat;
        bool back;
    };
    // The third case is a held Escape: its key repeats must not count as further presses.
    for (const Case c : {Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false, true},
                         Case{SDLK_AC_BACK, SDL_SCANCODE_AC_BACK, false, true},
                         Case{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true, false},
                         Case{SDLK_SPACE, SDL_SCANCODE_SPACE, false, false}}) {
        // A fresh input for each case keeps one key's press from showing up in the next.
        rt::sdl::SdlInput in;
        in.beginFrame();
        in.handle(key(c.sym, c.code, c.repeat), kWindow, kPixels);
        EXPECT_EQ(in.frame().backKeyWentDown, c.back) << SDL_GetKeyName(c.sym);
    }
}

TEST(SdlInput, FocusLossAndMinimisingGoToTheBackgroundOnce) {
    rt::sdl::SdlInput in;
    in.handle(window(SDL_WINDOWEVENT_FOCUS_LOST), kWindow, kPixels);
    // Minimising a window can bring both events, so the pair must be reported as one departure,
    // which the first take uses up.
    in.handle(window(SDL_WINDOWEVENT_MINIMIZED), kWindow, kPixels);
    EXPECT_TRUE(in.takeWentToBackground());
    EXPECT_FALSE(in.takeWentToBackground());
    // Regaining focus ends that departure, so the next minimise counts anew, even with no focus
    // loss before it.
    in.handle(window(SDL_WINDOWEVENT_FOCUS_GAINED), kWindow, kPixels);
    in.handle(window(SDL_WINDOWEVENT_MINIMIZED), kWindow, kPixels);
    EXPECT_TRUE(in.takeWentToBackground());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    in.handle(quit, kWindow, kPixels);
    EXPECT_TRUE(in.quitRequested());
}
