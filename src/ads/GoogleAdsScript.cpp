#include "ads/GoogleAdsScript.h"

#include "audio/SingleInstance.h"
#include "runtime/Log.h"

void GoogleAdsScript::onCreate() {
    keepSingleInstance(*this, instance);
}

void GoogleAdsScript::onDestroy() {
    releaseSingleInstance(*this, instance);
}

void GoogleAdsScript::showBanner() {
    rt::log("Showing Banner");
}

void GoogleAdsScript::hideBanner() {
    // No banner is ever created yet, so there is nothing to destroy.
}

void GoogleAdsScript::ShowInterstitial() {
    rt::log("Interstitial is not ready yet");
}
