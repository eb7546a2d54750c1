// The lose panel's words: the play's score and how far short of the target it fell, written as
// the panel opens.
#pragma once

#include "runtime/Component.h"

#include <cstdint>
#include <string>

namespace rt {
class Text;
}

class LoseSummary : public rt::Component {
public:
    // Set in the scene.
    rt::Text* ScoreText = nullptr;
    rt::Text* ShortText = nullptr;

    static std::string scoreLine(std::int32_t score);
    static std::string shortLine(std::int32_t score, std::int32_t target);

protected:
    void onEnable() override;
};
