/*
 * Forwards the call to winUI, or drops it when null.
 */
#include "play/CompleteWinAnimation.h"

#include "play/WinUI.h"

void CompleteWinAnimation::AnimCompleted() {
    if (winUI != nullptr) {
        winUI->WinAnimationDone();
    }
}
