// The HUD's score box: counts up (or down) to each new score over COUNT_TIME on the frame clock,
// easing out, instead of jumping. Only the shown number moves; the score itself is credited as
// before. The digits are written into a fixed buffer, so a counting frame allocates nothing.
#pragma once

#include "runtime/Component.h"

#include <cstdint>

namespace rt {
class Text;
}

class ScoreCount : public rt::Component {
public:
    static constexpr float COUNT_TIME = 0.4f;

    // Set in the scene.
    rt::Text* Label = nullptr;

    // The number shown `progress` (0..1, clamped) of the way from `from` to `to`: eased out,
    // always between the two, and exactly `to` at the end.
    static std::int32_t between(std::int32_t from, std::int32_t to, float progress);

    // Counts from the number shown now to `score`; the first step shows in this frame. The
    // first score ever given is shown at once.
    void countTo(std::int32_t score);
    std::int32_t shown() const { return shown_; }
    bool counting() const { return age_ < COUNT_TIME; }

protected:
    void onFrame() override;

private:
    void advance(float seconds);
    void show(std::int32_t value);
    void write();

    std::int32_t from_ = 0;
    std::int32_t to_ = 0;
    std::int32_t shown_ = 0;
    float age_ = COUNT_TIME;
    bool placed_ = false;
    // The frame that started the count has already taken its step.
    std::uint64_t startFrame_ = 0;
};
