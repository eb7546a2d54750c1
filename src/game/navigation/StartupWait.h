// The start-up scene's clock: after 3.6 s it asks the object "Screen" to cover the screen again,
// waits as long as that fade asks, and opens the title screen.
#pragma once

#include "runtime/Component.h"
#include "runtime/Sequence.h"

#include <string_view>

class StartupWait : public rt::Component {
public:
    static constexpr double WAIT_TIME = 3.6;
    static constexpr std::string_view SCREEN = "Screen";

protected:
    void onFirstFrame() override;

private:
    rt::Sequence LoadLevelByFade();
};
