// The game's side of advertising: a banner across the bottom of the screen during a play and a
// full-screen ad after a result, through the engine's ad network.
//
// The network raises its events on its own worker thread; every handler here runs on the main
// thread, from this script's frame, after the event has been handed over through its mailbox.
#pragma once

#include "runtime/AdUnits.h"
#include "runtime/Component.h"
#include "runtime/MainThreadMailbox.h"

#include <memory>
#include <string>

class AdPlacement : public rt::Component {
public:
    // Ad unit identifiers: the network's published sample units, which serve test ads. The
    // scene may set others.
    std::string AdmobBannerID = "ca-app-pub-3940256099942544/6300978111";
    std::string AdmobInterstitialID = "ca-app-pub-3940256099942544/1033173712";
    std::string AdmobBannerIDIOS = "ca-app-pub-3940256099942544/6300978111";
    std::string AdmobInterstitialIDIOS = "ca-app-pub-3940256099942544/1033173712";

    void showBanner();
    void hideBanner();
    // True when the loaded ad was shown; false (and a log line) while none is ready.
    bool ShowInterstitial();

    // Event handlers (main thread).
    void HandleAdLoaded(const rt::ads::AdEventArgs& args);
    void HandleAdFailedToLoad(const rt::ads::AdEventArgs& args);
    void HandleAdOpened(const rt::ads::AdEventArgs& args);
    void HandleAdClosed(const rt::ads::AdEventArgs& args);
    void HandleAdLeftApplication(const rt::ads::AdEventArgs& args);
    void HandleInterstitialLoaded(const rt::ads::AdEventArgs& args);
    void HandleInterstitialFailedToLoad(const rt::ads::AdEventArgs& args);
    void HandleInterstitialOpened(const rt::ads::AdEventArgs& args);
    void HandleInterstitialClosed(const rt::ads::AdEventArgs& args);
    void HandleInterstitialLeftApplication(const rt::ads::AdEventArgs& args);
    void HandleRewardBasedVideoLoaded(const rt::ads::AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(const rt::ads::AdEventArgs& args);
    void HandleRewardBasedVideoOpened(const rt::ads::AdEventArgs& args);
    void HandleRewardBasedVideoStarted(const rt::ads::AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(const rt::ads::AdEventArgs& args);
    void HandleRewardBasedVideoClosed(const rt::ads::AdEventArgs& args);
    void HandleRewardBasedVideoLeftApplication(const rt::ads::AdEventArgs& args);

    // For tests: what the network was given last.
    const rt::ads::BannerView* banner() const { return bannerView.get(); }
    const rt::ads::InterstitialAd* interstitialAd() const { return interstitial.get(); }

protected:
    void onCreate() override;
    void onFirstFrame() override;
    void onFrame() override;
    void onDestroy() override;

private:
    using Handler = void (AdPlacement::*)(const rt::ads::AdEventArgs&);

    rt::ads::AdRequest CreateAdRequest();
    void RequestBanner();
    void RequestInterstitial();
    // A network-side handler that posts the event to this script's mailbox.
    rt::ads::AdHandler handOver(Handler handler);
    void subscribe(rt::ads::AdObject& ad, const rt::ads::AdEventKind (&events)[5],
                   const Handler (&handlers)[5]);

    std::unique_ptr<rt::ads::BannerView> bannerView;
    std::unique_ptr<rt::ads::InterstitialAd> interstitial;
    rt::ads::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    struct Event {
        Handler handler = nullptr;
        rt::ads::AdEventArgs args;
    };
    std::shared_ptr<rt::MainThreadMailbox<Event>> mailbox_ =
        std::make_shared<rt::MainThreadMailbox<Event>>();
};
