// The callout of a newly earned achievement: a plaque near the top of the screen with its title
// and what it asked, for a few seconds, over any scene; several earned at once follow each other.
// Lives across scenes on the run's survivors.
#pragma once

#include "runtime/Component.h"

namespace rt {
class SceneObject;
class Text;
} // namespace rt

class AchievementCallout : public rt::Component {
public:
    static constexpr float kShownSeconds = 3.0f;

    // Set by the scene: the plaque (inactive while nothing is called out) and its two lines.
    rt::SceneObject* Plaque = nullptr;
    rt::Text* Title = nullptr;
    rt::Text* How = nullptr;

protected:
    void onCreate() override;
    void onDestroy() override;
    void onFrame() override;

private:
    float left_ = 0.0f;
};
