// The badge beside the chain being drawn: its length, the points its release would score, and
// from six fruits a power-fruit icon, saying the release leaves one. It follows the chain's last
// fruit and goes when the chain is released or let go.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

#include <cstdint>

namespace rt {
class SceneObject;
class Text;
class WidgetRect;
} // namespace rt

class ChainBadge : public rt::Component {
public:
    // From this many fruits a chain leaves a power fruit.
    static constexpr std::int32_t POWER_LENGTH = 6;
    // Where the badge sits from the last fruit's centre, in canvas units: up and to the right,
    // clear of the finger.
    static constexpr rt::Vec2 OFFSET{70.0f, 62.0f};

    // Set in the scene: the badge's own widget and what it shows.
    rt::SceneObject* Badge = nullptr;
    rt::Text* Length = nullptr;
    rt::Text* Points = nullptr;
    rt::SceneObject* PowerIcon = nullptr;

    // The points now shown, for the tests.
    std::int32_t shownPoints() const { return points_; }
    bool showing() const;

    // The release's own points for the chain being drawn.
    static std::int32_t pointsNow();

protected:
    void onFrame() override;

private:
    void place(rt::Vec3 world);

    std::int32_t length_ = -1;
    std::int32_t points_ = 0;
};
