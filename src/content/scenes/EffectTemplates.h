// The play scene's effect templates and digit sprites, in the order the effect spawner indexes
// them. Each effect draws one sprite and plays its clip as soon as it is made; a score pop-up
// carries its base picture and its digit places on the child "body", which its clip moves.
#pragma once

#include "runtime/World.h"

#include <array>

namespace rt {
struct Sprite;
}

namespace scenes {

// Sorting orders, with fruits at 0: the glow behind its fruit, marks on it, explosions and
// streaks over the board, pop-ups over everything.
inline constexpr int kGlowOrder = -1;
inline constexpr int kMarkOrder = 1;
inline constexpr int kBlastOrder = 3;
inline constexpr int kStreakOrder = 4;
inline constexpr int kScoreOrder = 5; // the digits one above

// Digit places on a pop-up's body, in world units from its middle (the SVGs are drawn at 128 px
// per unit): the hundreds and tens of a three-digit pop-up, the tens of a two-digit one.
inline constexpr float kPixelsPerUnit = 128.0f;
inline constexpr std::array<float, 2> kHundredsSlots = {-26.0f / kPixelsPerUnit, 0.0f};
inline constexpr float kTensSlot = -13.0f / kPixelsPerUnit;

struct EffectTemplateSet {
    // Explosion, power created, spark, power mark, power glow, star streak.
    std::array<const rt::Template*, 6> effects{};
    // Pop-ups below 10, 10 to 99, 100 to 999.
    std::array<const rt::Template*, 3> scores{};
    // Index = digit value.
    std::array<const rt::Sprite*, 10> digits{};
};

// Adds the templates to the open scene (they go with it) and looks up the digit sprites.
EffectTemplateSet addEffectTemplates(rt::World& world);

} // namespace scenes
