// The start-up scene's clock: after 3.6 s it asks the object "Screen" to cover the screen again,
// waits as long as that fade asks, and opens the title screen. From the second launch on (the
// store remembers the first, "launched"), a tap cuts the 3.6 s short: the fade starts at once.
#pragma once

#include "runtime/Component.h"
#include "runtime/Sequence.h"

#include <string_view>

class StartupWait : public rt::Component {
public:
    static constexpr double WAIT_TIME = 3.6;
    static constexpr std::string_view SCREEN = "Screen";
    static constexpr std::string_view LAUNCHED = "launched";

    bool skippable() const { return skippable_; }

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    rt::Sequence LoadLevelByFade();

    // The store said the game had been launched before this run.
    bool skippable_ = false;
    bool skipped_ = false;
};
