// Keeps the ads object alive across scene loads (one copy: a later copy removes its own object)
// and sets the game's frame-rate target.
#pragma once

#include "runtime/Component.h"

class LoadAds : public rt::Component {
protected:
    void onCreate() override;
    void onDestroy() override;
};
