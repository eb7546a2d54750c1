#include "WebDevice.h"

#include "runtime/Device.h"
#include "runtime/Log.h"

#include <emscripten.h>
#include <string>

// JavaScript, which the C++ formatter would break apart.
// clang-format off
// A phone's browser has navigator.vibrate; a desktop one may have it too and simply not buzz.
EM_JS(int, orchard_can_vibrate, (), {
    return typeof navigator.vibrate === "function" ? 1 : 0;
});
EM_JS(void, orchard_vibrate, (int milliseconds), {
    try {
        navigator.vibrate(milliseconds);
    } catch (e) {
    }
});
EM_JS(int, orchard_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
// clang-format on

void connectWebDevice(rt::Device& device) {
    if (orchard_can_vibrate() != 0) {
        device.setVibrator([](int milliseconds) { orchard_vibrate(milliseconds); });
    }
    device.setPrefersReducedMotion(orchard_prefers_reduced_motion() != 0);
    rt::log(std::string("The device: ") +
            (device.canVibrate() ? "a vibration motor" : "no vibration motor") + "; " +
            (device.prefersReducedMotion() ? "the system asks for reduced motion"
                                           : "no wish for reduced motion"));
}
