/*
 * Claims the single kept slot on creation and clears it when freed.
 */
#include "audio/SoundController.h"

#include "audio/SingleInstance.h"

void SoundController::onCreate() {
    keepSingleInstance(*this, m_SoundController);
}

void SoundController::onDestroy() {
    releaseSingleInstance(*this, m_SoundController);
}
