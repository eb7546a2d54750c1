/*
 * Claims the keeper slot on creation and empties it on destruction if still its holder.
 */
#include "audio/SoundController.h"

#include "audio/SingleInstance.h"
#include "session/Context.h"

void SoundController::onCreate() {
    keepSingleInstance(*this, game::context().parts.keeper);
}

void SoundController::onDestroy() {
    releaseSingleInstance(*this, game::context().parts.keeper);
}
