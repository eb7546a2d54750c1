/*
 * Makes the holders that scale with the screen's width, and works out the factor that cancels
 * their growth.
 */
#include "scenes/ScreenFitting.h"

#include "layout/MultiResolution.h"
#include "runtime/Camera.h"
#include "runtime/GameServices.h"

#include <algorithm>

namespace scenes {

rt::SceneObject& addWidthFit(rt::World& w, const char* name, rt::Vec3 at, rt::SceneObject* parent) {
    auto& holder = w.create(name, parent);
    holder.transform().setLocalPosition(at);
    holder.add<MultiResolution>();
    return holder;
}

float keepDesignSizeWhenWider() {
    // The inverse of MultiResolution's factor, W / (0.5625 H), where that factor is above 1.
    const rt::Screen& s = rt::services::screen();
    // On a 1080 x 1440 screen this is 1440 * 720 / 1280 = 810, giving 810 / 1080 = 0.75; at 1080 x
    // 2400 it is 1350, and the cap keeps 1.
    const float designWidth = static_cast<float>(s.height()) *
                              static_cast<float>(rt::Screen::kDesignWidth) /
                              static_cast<float>(rt::Screen::kDesignHeight);
    return std::min(1.0f, designWidth / static_cast<float>(s.width()));
}

} // namespace scenes
