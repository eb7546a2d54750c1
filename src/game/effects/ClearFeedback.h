// What a clear says back: a word of praise for a long chain, popping in over the board and fading
// with a call that climbs higher for each word, and a short, gentle shake of the board when a
// power fruit fires.
#pragma once

#include "runtime/Component.h"
#include "runtime/Math.h"

#include <cstdint>

namespace rt {
class SceneObject;
class Text;
} // namespace rt

class ClearFeedback : public rt::Component {
public:
    static constexpr float PRAISE_TIME = 0.9f;
    static constexpr float POP_TIME = 0.25f;
    static constexpr float SHAKE_TIME = 0.25f;
    // The shake's reach, in world units (about 5 pixels on the design screen), and its rate.
    static constexpr float SHAKE_REACH = 0.04f;
    static constexpr float SHAKE_HERTZ = 24.0f;

    // The praise level of a chain of `count`: 0 for one too short to praise, then 1..3.
    static int praiseLevel(std::int32_t count);
    // The word for a chain of `count`, or nullptr for one too short to praise.
    static const char* praiseFor(std::int32_t count);

    // Set in the scene: the word's widget and text, and the board holder that shakes.
    rt::SceneObject* Praise = nullptr;
    rt::Text* PraiseText = nullptr;
    rt::Text* PraiseShadow = nullptr;
    rt::SceneObject* Board = nullptr;

    void praise(std::int32_t count);
    void shake();
    bool shaking() const { return shakeLeft_ > 0.0f; }

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

private:
    float praiseAge_ = PRAISE_TIME;
    float shakeLeft_ = 0.0f;
    rt::Vec3 boardRest_{};
};
