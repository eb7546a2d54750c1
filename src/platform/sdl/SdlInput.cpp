/*
 * Folds a frame's SDL events into one FrameInput, with mouse and touch sharing a single pointer.
 * beginFrame() has to run before the frame's events go to handle(), or it would wipe the edges
 * they set. Whichever of mouse or finger presses first owns the pointer until it is released.
 * Positions are brought to drawable pixels and then mapped into the game's screen. Quit and
 * background changes are kept apart from the frame, so clearing the edges does not lose them.
 */
#include "sdl/SdlInput.h"

namespace rt::sdl {

void SdlInput::setHints() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Makes Android's back button arrive as a key event, which handle() reads as AC Back, instead
    // of leaving the app.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

void SdlInput::beginFrame() {
    frame_.pointerWentDown = false;
    frame_.pointerWentUp = false;
    frame_.backKeyWentDown = false;
}

void SdlInput::pointerAt(Vec2 p) {
    frame_.pointerPosition = screenPointIn(screen_, p);
}

// Reading the flag clears it. A return to the foreground does not, so a loss and return between
// two calls is still reported once.
bool SdlInput::takeWentToBackground() {
    const bool went = wentToBackground_;
    wentToBackground_ = false;
    return went;
}

void SdlInput::handle(const SDL_Event& e, SDL_Point windowSize, SDL_Point pixelSize,
                      PixelRect screen) {
    screen_ = screen;
    // Mouse events come in window coordinates: with a 540-wide window and a 1080-wide drawable sx
    // is 2, so x = 100 becomes 200. A window without width keeps a scale of 1 and avoids dividing
    // by zero.
    const float sx = windowSize.x > 0
                         ? static_cast<float>(pixelSize.x) / static_cast<float>(windowSize.x)
                         : 1.0f;
    const float sy = windowSize.y > 0
                         ? static_cast<float>(pixelSize.y) / static_cast<float>(windowSize.y)
                         : 1.0f;
    auto goBackground = [this] {
        // Minimising can send several of these events in a row; only the first counts until the
        // window is back.
        if (!inBackground_) {
            inBackground_ = true;
            wentToBackground_ = true;
        }
    };
    switch (e.type) {
    case SDL_QUIT:
        quit_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            fingerDown_) {
            break;
        }
        mouseDown_ = true;
        pointerAt({static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
        frame_.pointerWentDown = true;
        frame_.pointerHeld = true;
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID || fingerDown_) {
            break;
        }
        // Moves the pointer with no button held too, so hovering is tracked.
        pointerAt({static_cast<float>(e.motion.x) * sx, static_cast<float>(e.motion.y) * sy});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
            !mouseDown_) {
            break;
        }
        mouseDown_ = false;
        pointerAt({static_cast<float>(e.button.x) * sx, static_cast<float>(e.button.y) * sy});
        // Only the held state is undone: a press and release within one frame leave both edges
        // set, so a quick click is not lost.
        frame_.pointerWentUp = true;
        frame_.pointerHeld = false;
        break;
    case SDL_FINGERDOWN:
        if (fingerDown_ || mouseDown_) {
            break; // only the first finger is the pointer
        }
        fingerDown_ = true;
        finger_ = e.tfinger.fingerId;
        // Finger positions are fractions of the window, so they scale by the drawable size
        // directly: 0.25 of 1080 is 270.
        pointerAt({e.tfinger.x * static_cast<float>(pixelSize.x),
                   e.tfinger.y * static_cast<float>(pixelSize.y)});
        frame_.pointerWentDown = true;
        frame_.pointerHeld = true;
        break;
    case SDL_FINGERMOTION:
        // Other fingers are ignored by id, and lifting one does not release the pointer.
        if (fingerDown_ && e.tfinger.fingerId == finger_) {
            pointerAt({e.tfinger.x * static_cast<float>(pixelSize.x),
                       e.tfinger.y * static_cast<float>(pixelSize.y)});
        }
        break;
    case SDL_FINGERUP:
        if (fingerDown_ && e.tfinger.fingerId == finger_) {
            fingerDown_ = false;
            pointerAt({e.tfinger.x * static_cast<float>(pixelSize.x),
                       e.tfinger.y * static_cast<float>(pixelSize.y)});
            frame_.pointerWentUp = true;
            frame_.pointerHeld = false;
        }
        break;
    case SDL_KEYDOWN:
        // Auto-repeat is skipped, so holding the key down goes back once.
        if (!e.key.repeat &&
            (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)) {
            frame_.backKeyWentDown = true;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
    case SDL_APP_DIDENTERBACKGROUND:
        goBackground();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        inBackground_ = false;
        break;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            goBackground();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            inBackground_ = false;
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

} // namespace rt::sdl
