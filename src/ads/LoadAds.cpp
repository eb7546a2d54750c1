/*
 * Takes the single ads slot on creation and gives it up when freed; a surplus copy still sets the
 * 60-frame target.
 */
#include "ads/LoadAds.h"

#include "audio/SingleInstance.h"
#include "runtime/GameServices.h"
#include "runtime/Time.h"

void LoadAds::onCreate() {
    keepSingleInstance(*this, load);
    rt::services::time().setTargetFrameRate(60);
}

void LoadAds::onDestroy() {
    releaseSingleInstance(*this, load);
}
