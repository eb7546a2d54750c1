// The pause panel's switches: drawn from the store when the panel first opens on a pause. Later
// pauses of the same play find them as the dispatcher's toggles left them.
#pragma once

#include "runtime/Component.h"

#include <array>

namespace rt {
class Image;
}

class PauseUI : public rt::Component {
public:
    // [0]: the panel's sound switch image, [1]: its music switch image ("sound_play",
    // "music_play").
    std::array<rt::Image*, 2> SoundSprite{};

protected:
    void onFirstFrame() override;

private:
    void defautButton();
};
