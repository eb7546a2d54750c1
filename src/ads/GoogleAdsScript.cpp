/*
 * Holds the game's banner, interstitial and rewarded video ads and turns their network events into
 * log lines on the script's own frame. handOver wraps a handler so that an arriving event is only
 * posted to mailbox_, and onFrame later runs what was posted. The first frame subscribes to the
 * rewarded ad and requests an interstitial, while a banner exists only from showBanner until
 * hideBanner or destruction. Closing an interstitial requests the next one. Banners and
 * interstitials are subscribed before they are asked to load.
 */
#include "ads/GoogleAdsScript.h"

#include "audio/SingleInstance.h"
#include "game/Context.h"
#include "runtime/GameServices.h"
#include "runtime/Log.h"

#include <sstream>

using rt::ads::AdEventArgs;
using rt::ads::AdEventKind;

namespace {

// The five events of a banner and of an interstitial, in the order they are subscribed.
constexpr AdEventKind kAdEvents[5] = {AdEventKind::Loaded, AdEventKind::FailedToLoad,
                                      AdEventKind::Opening, AdEventKind::Closed,
                                      AdEventKind::LeavingApplication};

} // namespace

// Uses the same slot, parts.ads, that onDestroy releases, so the two must go on naming the same
// one.
void GoogleAdsScript::onCreate() {
    keepSingleInstance(*this, game::context().parts.ads);
}

void GoogleAdsScript::onDestroy() {
    releaseSingleInstance(*this, game::context().parts.ads);
    // The ads go before the mailbox's owner: no handler of theirs runs after this.
    bannerView.reset();
    interstitial.reset();
}

void GoogleAdsScript::onFirstFrame() {
    // Kept by address and not owned here, which is why onDestroy resets the banner and the
    // interstitial but not this one.
    rewardBasedVideo = &rt::ads::RewardBasedVideoAd::Instance(rt::services::ads());
    // A rewarded ad also reports Started and Rewarded, so it has its own table instead of
    // kAdEvents. Each row holds an event with its handler, so the rows may be reordered freely.
    const std::pair<AdEventKind, Handler> rewarded[] = {
        {AdEventKind::Loaded, &GoogleAdsScript::HandleRewardBasedVideoLoaded},
        {AdEventKind::FailedToLoad, &GoogleAdsScript::HandleRewardBasedVideoFailedToLoad},
        {AdEventKind::Opening, &GoogleAdsScript::HandleRewardBasedVideoOpened},
        {AdEventKind::Started, &GoogleAdsScript::HandleRewardBasedVideoStarted},
        {AdEventKind::Rewarded, &GoogleAdsScript::HandleRewardBasedVideoRewarded},
        {AdEventKind::Closed, &GoogleAdsScript::HandleRewardBasedVideoClosed},
        {AdEventKind::LeavingApplication, &GoogleAdsScript::HandleRewardBasedVideoLeftApplication},
    };
    for (const auto& [event, handler] : rewarded) {
        rewardBasedVideo->subscribe(event, handOver(handler));
    }
    // Requested ahead of need, because ShowInterstitial can only show an ad that has already
    // loaded.
    RequestInterstitial();
}

// Posted handlers run from here, so an event that arrives between two frames waits for the next
// one. Without this call events would pile up in the mailbox unseen.
void GoogleAdsScript::onFrame() {
    mailbox_->run();
}

rt::ads::AdHandler GoogleAdsScript::handOver(Handler handler) {
    // Runs on the network's thread: it only posts. The posted call runs from this script's own
    // frame, so `this` is alive whenever it runs.
    return [mailbox = mailbox_, this, handler](const AdEventArgs& args) {
        // The event arguments are copied into the posted call, since the reference need not
        // outlive the network's call. The mailbox pointer is captured separately, so posting reads
        // no member through `this` on the network's thread.
        mailbox->post([this, handler, args] { (this->*handler)(args); });
    };
}

// Pairs the two arrays by index, so the handlers must be listed in the order of kAdEvents. With i
// = 1, for example, FailedToLoad gets the second handler; swapping two entries would still compile
// but report the wrong event.
void GoogleAdsScript::subscribe(rt::ads::AdObject& ad, const AdEventKind (&events)[5],
                                const Handler (&handlers)[5]) {
    for (int i = 0; i < 5; ++i) {
        ad.subscribe(events[i], handOver(handlers[i]));
    }
}

rt::ads::AdRequest GoogleAdsScript::CreateAdRequest() {
    return rt::ads::AdRequest{};
}

// Each call builds a new banner, even if one is already showing.
void GoogleAdsScript::showBanner() {
    rt::log("Showing Banner");
    RequestBanner();
}

void GoogleAdsScript::hideBanner() {
    if (bannerView) {
        rt::log("Destroying Banner");
        bannerView.reset();
    }
}

// True only if a loaded ad was told to show. On false nothing is queued, so the caller has to ask
// again later.
bool GoogleAdsScript::ShowInterstitial() {
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return true;
    }
    rt::log("Interstitial is not ready yet");
    return false;
}

void GoogleAdsScript::RequestBanner() {
    const std::string adUnitId = AdmobBannerID;
    bannerView.reset(); // the previous banner goes before the next one is made
    bannerView = std::make_unique<rt::ads::BannerView>(
        rt::services::ads(), adUnitId, rt::ads::AdSize::SmartBanner, rt::ads::AdPosition::Bottom);
    // Subscribed before LoadAd, so that even an event raised during the load call finds its
    // handler.
    subscribe(*bannerView, kAdEvents,
              {&GoogleAdsScript::HandleAdLoaded, &GoogleAdsScript::HandleAdFailedToLoad,
               &GoogleAdsScript::HandleAdOpened, &GoogleAdsScript::HandleAdClosed,
               &GoogleAdsScript::HandleAdLeftApplication});
    bannerView->LoadAd(CreateAdRequest());
}

void GoogleAdsScript::RequestInterstitial() {
    const std::string adUnitId = AdmobInterstitialID;
    // Assignment alone would build the new ad while the old one was still alive; resetting first
    // keeps it to one at a time.
    interstitial.reset();
    interstitial = std::make_unique<rt::ads::InterstitialAd>(rt::services::ads(), adUnitId);
    subscribe(*interstitial, kAdEvents,
              {&GoogleAdsScript::HandleInterstitialLoaded,
               &GoogleAdsScript::HandleInterstitialFailedToLoad,
               &GoogleAdsScript::HandleInterstitialOpened,
               &GoogleAdsScript::HandleInterstitialClosed,
               &GoogleAdsScript::HandleInterstitialLeftApplication});
    interstitial->LoadAd(CreateAdRequest());
}

void GoogleAdsScript::HandleAdLoaded(const AdEventArgs&) {
    rt::log("HandleAdLoaded event received");
}

void GoogleAdsScript::HandleAdFailedToLoad(const AdEventArgs& args) {
    rt::log("HandleFailedToReceiveAd event received with message: " + args.Message);
}

void GoogleAdsScript::HandleAdOpened(const AdEventArgs&) {
    rt::log("HandleAdOpened event received");
}

void GoogleAdsScript::HandleAdClosed(const AdEventArgs&) {
    rt::log("HandleAdClosed event received");
}

void GoogleAdsScript::HandleAdLeftApplication(const AdEventArgs&) {
    rt::log("HandleAdLeftApplication event received");
}

void GoogleAdsScript::HandleInterstitialLoaded(const AdEventArgs&) {
    rt::log("HandleInterstitialLoaded event received");
}

void GoogleAdsScript::HandleInterstitialFailedToLoad(const AdEventArgs& args) {
    rt::log("HandleInterstitialFailedToLoad event received with message: " + args.Message);
}

void GoogleAdsScript::HandleInterstitialOpened(const AdEventArgs&) {
    rt::log("HandleInterstitialOpened event received");
}

// Replaces the ad that has just closed. Destroying it here is possible because this runs from the
// mailbox on a later call, not inside the ad's own event callback.
void GoogleAdsScript::HandleInterstitialClosed(const AdEventArgs&) {
    rt::log("HandleInterstitialClosed event received");
    RequestInterstitial();
}

void GoogleAdsScript::HandleInterstitialLeftApplication(const AdEventArgs&) {
    rt::log("HandleInterstitialLeftApplication event received");
}

void GoogleAdsScript::HandleRewardBasedVideoLoaded(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoLoaded event received");
}

void GoogleAdsScript::HandleRewardBasedVideoFailedToLoad(const AdEventArgs& args) {
    rt::log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.Message);
}

void GoogleAdsScript::HandleRewardBasedVideoOpened(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoOpened event received");
}

void GoogleAdsScript::HandleRewardBasedVideoStarted(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoStarted event received");
}

// Only logs the amount and type; no player state changes here.
void GoogleAdsScript::HandleRewardBasedVideoRewarded(const AdEventArgs& args) {
    std::ostringstream line;
    line << "HandleRewardBasedVideoRewarded event received for " << args.Amount << " " << args.Type;
    rt::log(line.str());
}

void GoogleAdsScript::HandleRewardBasedVideoClosed(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoClosed event received");
}

void GoogleAdsScript::HandleRewardBasedVideoLeftApplication(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoLeftApplication event received");
}
