// One fruit piece on the board: its cell, kind and power, its highlight, its landing, its
// destruction (explosion, firing its power, waiting above its column for the refill) and the
// search for the lowest free cell below it.
#pragma once

#include "rules/Board.h"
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
    rt::Vec2 cellPosition{};
    // 0..7 index the kind pictures; 8 is the wild fruit.
    std::int32_t kind = 0;
    // 0 plain; 1 row, 2 column, 3 both, 4 every fruit of the chain's kind.
    std::int32_t power = 0;
    // The first fruit of a chain that turns into a power fruit; it is never staged for refill.
    bool becomesPowerFruit = false;
    // The animation of the child "Selected", found on the first frame.
    rt::Animation* highlightAnimation = nullptr;
    // Set by the template.
    rt::Animation* RenderAnimation = nullptr;
    rt::SpriteRenderer* RenderSprite = nullptr;
    rt::SpriteRenderer* SelectSprite = nullptr;
    FruitMove* Move = nullptr;

    // Resting on the board, free to start or join a chain.
    static constexpr std::string_view FRUIT_TAG = "fruit";
    // Part of the chain being drawn or resolved.
    static constexpr std::string_view FRUIT_SELECT_TAG = "fruitSelected";

    // How long the board waits after the last destruction before it settles.
    static constexpr float kSettleAfterClear = 0.2f;
    // The clip names the template provides.
    static constexpr std::string_view SELECTED_CLIP = "FruitSelected";
    static constexpr std::string_view LANDED_CLIP = "fruit";

    // Sets the tag and shows or hides the highlight to match.
    void SetTag(std::string_view tag);
    // The landing: highlight off, the landing animation, resting again.
    void land();
    void showHighlight();
    void hideHighlight();
    // A fruit of the player's chain takes the big explosion; one a power cleared, the small one.
    enum class Cleared { ByChain, ByPower };
    void destroy(Cleared how);
    // Moves to `to`, a lower cell of its column that the settle gave it; the fall shows it.
    void FallTo(rules::Cell to);
    // The fruit as the rules see it, and its cell.
    rules::Fruit value() const;
    rules::Cell cell() const;
    // The wild fruit's pictures.
    void showWild();

protected:
    void onFirstFrame() override;

private:
    rt::Animation* selectAnimation() const;
};
