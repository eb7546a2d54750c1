/*
 * Passes the end of the entrance animation to the win panel.
 */
#include "panels/CompleteWinAnimation.h"

#include "panels/WinUI.h"

void CompleteWinAnimation::AnimCompleted() {
    if (winUI != nullptr) {
        winUI->WinAnimationDone();
    }
}
