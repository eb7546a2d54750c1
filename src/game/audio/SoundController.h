// Keeps its own object, and whatever hangs under it, alive across scene loads, once.
#pragma once

#include "runtime/Component.h"

class SoundController : public rt::Component {
protected:
    void onCreate() override;
    void onDestroy() override;
};
