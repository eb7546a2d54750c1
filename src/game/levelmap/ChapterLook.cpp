/*
 * Gives the scene the light of its current chapter: the backdrop's tint, the body's tint, size and
 * height, and the stars. Each frame picks the chapter from the map page or the played level, then
 * ease() moves the kept values part of the way to that chapter's row in the table and writes them
 * to the scene. A change of chapter therefore blends from whatever is on screen.
 */
#include "levelmap/ChapterLook.h"

#include "levelmap/GroupMoveControl.h"
#include "play/PlayStart.h"
#include "runtime/GameServices.h"
#include "runtime/Renderers.h"
#include "runtime/SceneObject.h"
#include "runtime/Time.h"
#include "session/Context.h"

#include <algorithm>

namespace {

// An amount of 0 stays at `from` and 1 arrives at `to`; nothing is clamped here, so callers keep
// the amount within 0 to 1.
float toward(float from, float to, float amount) {
    return from + (to - from) * amount;
}

rt::Color toward(rt::Color from, rt::Color to, float amount) {
    return {toward(from.r, to.r, amount), toward(from.g, to.g, amount),
            toward(from.b, to.b, amount), toward(from.a, to.a, amount)};
}

} // namespace

// A row holds the name, the backdrop's light, the body's tint, scale and lift, and the number of
// stars lit.
const std::array<ChapterLook::Look, ChapterLook::CHAPTERS>& ChapterLook::looks() {
    // The stars light up only where the sky has gone dark enough to show them.
    static const std::array<Look, CHAPTERS> table = {{
        {"morning", {1.0f, 0.93f, 0.86f, 1.0f}, {1.0f, 0.93f, 0.7f, 0.95f}, 0.8f, {0.0f, -0.2f}, 0},
        {"midday", {1.0f, 1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 0.88f, 1.0f}, 1.0f, {0.0f, 0.25f}, 0},
        {"sunset", {1.0f, 0.74f, 0.56f, 1.0f}, {1.0f, 0.55f, 0.25f, 1.0f}, 1.35f, {0.0f, -0.5f}, 0},
        {"evening", {0.66f, 0.6f, 0.86f, 1.0f}, {0.95f, 0.9f, 1.0f, 0.85f}, 0.7f, {0.0f, -0.1f}, 3},
        {"night", {0.34f, 0.38f, 0.62f, 1.0f}, {0.92f, 0.95f, 1.0f, 1.0f}, 0.75f, {0.0f, 0.2f}, 7},
    }};
    return table;
}

std::string ChapterLook::title(std::int32_t page) {
    static constexpr std::array<const char*, CHAPTERS> kNames = {
        "Morning Orchard", "Midday Meadow", "Sunset Grove", "Evening Hills", "Night Garden"};
    const std::int32_t chapter = std::max(page, 0);
    // The number keeps rising while the names come round again, so the page after the last name
    // takes the first name with the next number. A negative page counts as page 0.
    return "Chapter " + std::to_string(chapter + 1) + ": " + kNames[chapter % CHAPTERS];
}

std::int32_t ChapterLook::chapterOfLevel(std::int32_t level) {
    if (level < 1) {
        return 0;
    }
    // Levels count from 1, so one is taken off first; otherwise a chapter's last level would fall
    // into the next chapter.
    return ((level - 1) / LEVELS_PER_CHAPTER) % CHAPTERS;
}

std::int32_t ChapterLook::chapterOnScreen() const {
    if (source == Source::MapPage) {
        // Raised to 0 first, as the remainder of a negative page would be negative and could not
        // index the table.
        return std::max(GroupMoveControl::pageInView(), 0) % CHAPTERS;
    }
    const auto& played = game::play().record();
    // Without a record, the scene takes the look of level 1.
    return chapterOfLevel(played ? played->Level : 1);
}

void ChapterLook::onFirstFrame() {
    // A scene opens in its chapter's light, without easing in from another.
    chapter_ = chapterOnScreen();
    ease(1.0f);
}

void ChapterLook::onFrame() {
    chapter_ = chapterOnScreen();
    const float dt = rt::services::time().deltaTime();
    // The clamp keeps a long frame from overshooting: at most the whole gap is closed.
    ease(std::clamp(dt * EASE_PER_SECOND, 0.0f, 1.0f));
}

void ChapterLook::ease(float amount) {
    const Look& look = looks()[static_cast<std::size_t>(chapter_)];
    light_ = toward(light_, look.light, amount);
    body_ = toward(body_, look.body, amount);
    bodyScale_ = toward(bodyScale_, look.bodyScale, amount);
    bodyLift_ = {toward(bodyLift_.x, look.bodyLift.x, amount),
                 toward(bodyLift_.y, look.bodyLift.y, amount)};
    if (Backdrop != nullptr) {
        Backdrop->setColor(light_);
    }
    if (Body != nullptr) {
        Body->setColor(body_);
        auto& t = Body->transform();
        // The depth is kept, so only the body's place across the view changes. The lift is added
        // to the fixed BodyAt rather than to the current position, so it does not build up frame
        // by frame.
        const float z = t.position().z;
        t.setPosition({BodyAt.x + bodyLift_.x, BodyAt.y + bodyLift_.y, z});
        t.setLocalScale({bodyScale_, bodyScale_, 1.0f});
    }
    for (std::size_t i = 0; i < Stars.size(); ++i) {
        rt::SpriteRenderer* star = Stars[i];
        if (star == nullptr) {
            continue;
        }
        // The first look.stars entries are lit: a count of 3 lights indices 0, 1 and 2, and the
        // rest fade out.
        const float want = static_cast<std::int32_t>(i) < look.stars ? 1.0f : 0.0f;
        rt::Color c = star->color();
        c.a = toward(c.a, want, amount);
        star->setColor(c);
        // A star that has all but faded is switched off, yet its alpha is still eased here, so it
        // comes back on once above 0.01.
        star->object().setActive(c.a > 0.01f);
    }
}
