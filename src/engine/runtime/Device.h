// What the device under the game offers beyond a screen and a speaker: a vibration motor, and
// the player's system-wide wish for less motion. The backend fills it at start (the browser's
// page asks its Vibration API and `prefers-reduced-motion`); the desktop and headless runs have
// no motor and no wish, so the defaults are theirs.
#pragma once

#include <functional>

namespace rt {

class Device {
public:
    bool canVibrate() const { return static_cast<bool>(vibrate_); }
    // A short buzz; nothing where there is no motor.
    void vibrate(int milliseconds) const {
        if (vibrate_) {
            vibrate_(milliseconds);
        }
    }
    void setVibrator(std::function<void(int)> vibrate) { vibrate_ = std::move(vibrate); }

    bool prefersReducedMotion() const { return prefersReducedMotion_; }
    void setPrefersReducedMotion(bool prefers) { prefersReducedMotion_ = prefers; }

private:
    std::function<void(int)> vibrate_;
    bool prefersReducedMotion_ = false;
};

} // namespace rt
