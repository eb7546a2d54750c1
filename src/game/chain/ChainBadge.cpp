/*
 * Decides each frame whether a chain of two or more fruits is being held on an unlocked board, and
 * shows or hides the badge to match. The texts and the icon are refreshed when the length changes,
 * while the position is worked out again every frame the chain is drawn. The points come from the
 * live chain through chain_score::releasePoints.
 */
#include "chain/ChainBadge.h"

#include "board/Fruit.h"
#include "board/FruitSpawner.h"
#include "chain/ChainController.h"
#include "chain/ChainScore.h"
#include "runtime/Camera.h"
#include "runtime/GameServices.h"
#include "runtime/Input.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

#include <algorithm>
#include <charconv>

namespace {

void setNumber(rt::Text* text, std::int32_t value, bool sign) {
    if (text == nullptr) {
        return;
    }
    // The longest 32-bit value takes 11 characters with its sign, so 16 suffice; the text is
    // passed by length, with no terminator.
    char digits[16];
    char* at = digits;
    if (sign && value > 0) {
        *at++ = '+';
    }
    at = std::to_chars(at, digits + sizeof digits, value).ptr;
    text->setText({digits, static_cast<std::size_t>(at - digits)});
}

} // namespace

std::int32_t ChainBadge::pointsNow() {
    const ChainController* controller = game::context().parts.chain;
    if (controller == nullptr) {
        return 0;
    }
    std::int32_t wilds = 0;
    bool power = false;
    // Five fruits with two wilds and one power fruit give releasePoints(5, 2, true); further power
    // fruits change nothing.
    for (const rt::SceneObject* o : controller->chainFruits) {
        const Fruit* fruit = o->get<Fruit>();
        wilds += fruit->kind == FruitSpawner::WILD ? 1 : 0;
        power = power || fruit->power != 0;
    }
    return chain_score::releasePoints(static_cast<std::int32_t>(controller->chainFruits.size()),
                                      wilds, power);
}

bool ChainBadge::showing() const {
    return Badge != nullptr && Badge->activeSelf();
}

void ChainBadge::onFrame() {
    const ChainController* controller = game::context().parts.chain;
    const bool drawing = controller != nullptr && !game::play().boardLocked() &&
                         rt::services::input().pointerHeld() && controller->chainFruits.size() >= 2;
    if (Badge == nullptr) {
        return;
    }
    if (!drawing) {
        if (Badge->activeSelf()) {
            Badge->setActive(false);
        }
        // No chain has this length, so the next one refreshes the texts even if it is as long as
        // the last.
        length_ = -1;
        return;
    }
    const auto length = static_cast<std::int32_t>(controller->chainFruits.size());
    if (length != length_) {
        length_ = length;
        points_ = pointsNow();
        setNumber(Length, length, false);
        setNumber(Points, points_, true);
        if (PowerIcon != nullptr) {
            PowerIcon->setActive(length >= POWER_LENGTH);
        }
    }
    // Placed before it is activated, so it does not appear first at the previous chain's spot.
    place(controller->chainFruits.back()->transform().position());
    if (!Badge->activeSelf()) {
        Badge->setActive(true);
    }
}

void ChainBadge::place(rt::Vec3 world) {
    auto* rect = Badge->get<rt::WidgetRect>();
    const rt::Canvas* canvas = rect != nullptr ? rect->canvas() : nullptr;
    if (canvas == nullptr) {
        return;
    }
    const rt::Vec3 screen = rt::services::camera().worldToScreen(world);
    const float k = canvas->scale();
    const rt::Vec2 size = canvas->size();
    rt::Vec2 at{screen.x / k + OFFSET.x, screen.y / k + OFFSET.y};
    // Kept whole on the canvas near its edges, the power icon (which overhangs the right end)
    // included.
    const float halfW = rect->size.x * 0.5f + 16.0f;
    const float halfH = rect->size.y * 0.5f;
    // A badge 100 wide on a canvas 720 wide keeps its centre between 66 and 654. The clamp needs a
    // canvas at least as large as the badge and its margins.
    at.x = std::clamp(at.x, halfW, size.x - halfW);
    at.y = std::clamp(at.y, halfH, size.y - halfH);
    Badge->transform().setLocalPosition({at.x, at.y, 0.0f});
}
