// The game's side of the advertising layer: the banner during a play and the full-screen ad after
// a result. Until the ad network is wired in, nothing ever loads: requests are only logged.
#pragma once

#include "runtime/Component.h"

class GoogleAdsScript : public rt::Component {
public:
    // The live ads object; it survives scene loads, so a later copy removes itself.
    static inline GoogleAdsScript* instance = nullptr;

    void showBanner();
    void hideBanner();
    void ShowInterstitial();

protected:
    void onCreate() override;
    void onDestroy() override;
};
