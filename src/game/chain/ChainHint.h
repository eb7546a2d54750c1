// A nudge for a player who is stuck: after a spell with the board at rest, the countdown running
// and no touch, the fruits of one of the best chains on the board pulse gently until the next
// touch.
#pragma once

#include "board/BoardState.h"
#include "rules/MoveSearch.h"
#include "runtime/Component.h"

#include <array>

namespace rt {
class SceneObject;
}

class ChainHint : public rt::Component {
public:
    // Seconds of an idle board at rest before the hint shows.
    static constexpr float IDLE_TIME = 5.0f;
    // One swell and back, in seconds, and how much it grows.
    static constexpr float PULSE_PERIOD = 0.9f;
    static constexpr float PULSE_GROWTH = 0.12f;
    // Under reduced motion the pulse (and a power fruit's streaks) keep this share of their reach.
    static constexpr float REDUCED_SHARE = 0.4f;

    bool showing() const { return chain_.length > 0; }
    // The hinted chain, as cells in joining order.
    const rules::Move& chain() const { return chain_; }

protected:
    void onFrame() override;
    void onDisable() override;

private:
    void show();
    void hide();
    void pulse();

    rules::Move chain_{};
    std::array<rt::SceneObject*, rules::kCells> pictures_{};
    board_state::RestWatch rest_;
    float idle_ = 0.0f;
    float pulseTime_ = 0.0f;
};
