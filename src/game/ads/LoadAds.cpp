/*
 * Claims the adsKeeper slot for the first copy and sets a 60 frames-per-second target, which a
 * duplicate simply sets again.
 */
#include "ads/LoadAds.h"

#include "audio/SingleInstance.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"
#include "session/Context.h"

void LoadAds::onCreate() {
    keepSingleInstance(*this, game::context().parts.adsKeeper);
    rt::services::time().setTargetFrameRate(60);
}

void LoadAds::onDestroy() {
    releaseSingleInstance(*this, game::context().parts.adsKeeper);
}
