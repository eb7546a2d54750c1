// Keeps the player from being stuck: when the board comes to rest with no chain the release
// would clear, its fruits trade cells (drawn from the game's generator, so replays stay exact)
// until it has one, and glide to their new cells while the board is locked.
#pragma once

#include "rules/MoveSearch.h"
#include "runtime/Component.h"
#include "runtime/Math.h"

#include <array>

namespace rt {
class SceneObject;
}

class BoardShuffle : public rt::Component {
public:
    static constexpr float GLIDE_TIME = 0.45f;
    // Deals that still leave no move are dealt again, up to this many times.
    static constexpr int MAX_DEALS = 64;

    // The shuffles of this play, for the log and the tests.
    int shuffles() const { return shuffles_; }
    bool gliding() const { return gliding_; }
    // For fruits changed without the board's lock (tests, tools): the next rest looks again.
    void boardChanged() { lookedThisRest_ = false; }

protected:
    void onFrame() override;

private:
    void shuffle();
    void glide(float dt);

    struct Glide {
        rt::SceneObject* fruit = nullptr;
        rt::Vec3 from{};
        rt::Vec3 to{};
    };
    std::array<Glide, rules::kCells> glides_{};
    float elapsed_ = 0.0f;
    bool gliding_ = false;
    bool lookedThisRest_ = false;
    int shuffles_ = 0;
};
