// Relays the end of the win panel's entrance animation to the panel's script; an animation event
// at the clip's end calls AnimCompleted.
#pragma once

#include "runtime/Component.h"

class WinUI;

class CompleteWinAnimation : public rt::Component {
public:
    WinUI* winUI = nullptr;

    void AnimCompleted();
};
