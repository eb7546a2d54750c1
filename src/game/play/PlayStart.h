// The play scene's start: on creation it begins the session on the chosen record (its target and
// countdown, game::play()), before any first frame of the scene reads them; on its first frame,
// the start sound.
#pragma once

#include "runtime/Component.h"

class PlayStart : public rt::Component {
protected:
    void onCreate() override;
    void onFirstFrame() override;
};
