#include "ads/LoadAds.h"

#include "audio/SingleInstance.h"
#include "runtime/Engine.h"

void LoadAds::onCreate() {
    keepSingleInstance(*this, load);
    rt::engine().time().setTargetFrameRate(60);
}

void LoadAds::onDestroy() {
    releaseSingleInstance(*this, load);
}
