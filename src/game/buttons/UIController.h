// Handlers of the play scene's widget buttons, bound in the scene; each forwards to the button
// dispatcher (and does nothing in a scene opened without one).
#pragma once

#include "runtime/Component.h"

class UIController : public rt::Component {
public:
    void OnMusicButtonClick();
    void OnSoundButtonClick();
    void RetryButtonClick();
    void ResumeButtonClick();
    // The panels' "menu" button: to the level map, not the title screen.
    void HomeButtonClick();
    void NextButtonClick();
    // A daily result's share button: the click, and the share text handed on again.
    void ShareButtonClick();
};
