// The HUD's goal: a bar that fills as the score rises, with marks at the target and at the
// scores that give two and three stars, each turning gold once reached. The bar is cut in three
// stretches (to the target, to two stars, to three) so the marks keep apart whatever the target.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

#include <array>
#include <cstdint>

namespace rt {
class Image;
} // namespace rt

class GoalBar : public rt::Component {
public:
    // Where along the bar the target, two stars and three stars sit.
    static constexpr std::array<float, 3> MARK_AT = {0.6f, 0.8f, 1.0f};
    // The fill closes this share of its gap to the score each tenth of a second.
    static constexpr float EASE_PER_TENTH = 0.6f;

    // The score each mark stands for.
    static std::array<std::int32_t, 3> markScores(std::int32_t target);
    // How much of the bar a score fills.
    static float fraction(std::int32_t score, std::int32_t target);

    // Set in the scene.
    rt::Image* Fill = nullptr;
    std::array<rt::Image*, 3> Marks{};

    // A mark's tint before its score is reached, and after: pale, then its own gold.
    static constexpr rt::Color WAITING{0.78f, 0.74f, 0.7f, 0.85f};
    static constexpr rt::Color REACHED{1.0f, 1.0f, 1.0f, 1.0f};
    static bool reached(const rt::Image& mark);

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    float shown_ = 0.0f;
};
