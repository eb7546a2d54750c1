// One fruit piece on the board: its cell, kind and power, and the parts of its object that the
// board and the chain play drive (the picture, the highlight and the fall).
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

#include <cstdint>
#include <string_view>

namespace rt {
class Animation;
class SpriteRenderer;
} // namespace rt

class FruitMove;

class Fruit : public rt::Component {
public:
    // The cell, always whole numbers; truncated for grid access.
    rt::Vec2 FruitPosition{};
    // 0..7 index the kind pictures; 8 is the wild fruit.
    std::int32_t FruitType = 0;
    // 0 plain; 1 row, 2 column, 3 both, 4 every fruit of the chain's kind.
    std::int32_t FruitPower = 0;
    // The first fruit of a chain that turns into a power fruit; it is never staged for refill.
    bool isPowerUp = false;
    // The animation of the child "Selected", found on the first frame.
    rt::Animation* SelectAnim = nullptr;
    // Set by the template.
    rt::Animation* RenderAnimation = nullptr;
    rt::SpriteRenderer* RenderSprite = nullptr;
    rt::SpriteRenderer* SelectSprite = nullptr;
    FruitMove* Move = nullptr;

    // Resting on the board, free to start or join a chain.
    static constexpr std::string_view FRUIT_TAG = "fruit";
    // Part of the chain being drawn or resolved.
    static constexpr std::string_view FRUIT_SELECT_TAG = "fruitSelected";

    std::int32_t newpos = 0;
    rt::Vec2 vector2tmp{};

    // How long the board waits after the last destruction before it settles.
    static constexpr float DROP_WAIT_TIME = 0.2f;

protected:
    void onFirstFrame() override;
};
