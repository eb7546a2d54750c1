/*
 * Takes the banner down as its object is freed, if an ads object is live.
 */
#include "ads/HideBannerOnLeave.h"

#include "ads/GoogleAdsScript.h"

void HideBannerOnLeave::onDestroy() {
    if (GoogleAdsScript::instance != nullptr) {
        GoogleAdsScript::instance->hideBanner();
    }
}
