// The seconds left in the play, as a whole number beside the time bar: rounded up, so it reads
// 0 only when the time is out.
#pragma once

#include "runtime/Component.h"

#include <cstdint>
#include <string_view>

namespace rt {
class Text;
}

class SecondsLeft : public rt::Component {
public:
    rt::Text* Label = nullptr;

    static std::int32_t shownSeconds(float timeLeft);
    // Shown instead of the seconds in an untimed play.
    static constexpr std::string_view UNTIMED_MARK = "\u221e";

protected:
    void onFrame() override;

private:
    std::int32_t shown_ = -1;
};
