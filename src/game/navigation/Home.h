// The title screen: on entering it the stored switches take effect and are drawn; the back key
// quits the game at once.
#pragma once

#include "runtime/Component.h"

#include <array>

namespace rt {
class SpriteRenderer;
}

class Home : public rt::Component {
public:
    // [0]: the sound switch's renderer, [1]: the music switch's (the objects "sound", "music").
    std::array<rt::SpriteRenderer*, 2> SoundSprite{};

    // For a widget play button: the click, then the map 0.5 s later.
    void OnPlayButtonClick();

protected:
    void onFirstFrame() override;
    void onFrame() override;

private:
    void defautButton();
};
