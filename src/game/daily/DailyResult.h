// The strip a daily play's result panel shows under its card: the day, the day's best and the
// streak, and the share button (bound to UIController, which calls daily::shareAgain). Hidden on
// a level's result.
#pragma once

#include "runtime/Component.h"

#include <string>

namespace rt {
class SceneObject;
class Text;
} // namespace rt

class DailyResult : public rt::Component {
public:
    // Set in the scene: the strip (inactive until a daily result) and its two lines.
    rt::SceneObject* Strip = nullptr;
    rt::Text* Line = nullptr;
    rt::Text* Detail = nullptr;

    // "Daily 2027-01-03", then "best 4,520 · streak 5".
    static std::string dayLine(std::int32_t day);
    static std::string detailLine(std::int32_t day);

protected:
    void onEnable() override;
};
