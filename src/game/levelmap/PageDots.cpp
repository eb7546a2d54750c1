/*
 * Lays out and colours a centred row of dots, and skips the work when neither the count nor the
 * page in view has changed since the last call.
 */
#include "levelmap/PageDots.h"

#include "runtime/SceneObject.h"
#include "runtime/Widgets.h"

void PageDots::show(std::int32_t pages, std::int32_t inView) {
    const std::int32_t count =
        pages >= 2 && pages <= static_cast<std::int32_t>(MAX_DOTS) ? pages : 0;
    // The stored count starts at -1, so the first call gets through even when the count is 0.
    if (count == shown_ && inView == inView_) {
        return;
    }
    shown_ = count;
    inView_ = inView;
    // Three dots start at -36, then stand at 0 and 36.
    const float first = -SPACING * 0.5f * static_cast<float>(count - 1);
    for (std::size_t i = 0; i < Dots.size(); ++i) {
        rt::Image* dot = Dots[i];
        if (dot == nullptr) {
            continue;
        }
        const auto index = static_cast<std::int32_t>(i);
        dot->object().setActive(index < count);
        dot->transform().setLocalPosition({first + SPACING * static_cast<float>(i), 0.0f, 0.0f});
        dot->setColor(index == inView ? IN_VIEW : OTHER);
    }
}

std::int32_t PageDots::brightDot() const {
    return shown_ > 0 && inView_ >= 0 && inView_ < shown_ ? inView_ : -1;
}
