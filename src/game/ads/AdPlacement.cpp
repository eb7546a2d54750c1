/*
 * Runs the banner and the full-screen ad and logs the events of rewarded videos. An event takes
 * one path: the network calls the closure made by handOver, the closure posts the handler with its
 * arguments to the shared mailbox, and onFrame runs it on this object. The full-screen ad goes
 * round in a cycle: requested on the first frame, shown by ShowInterstitial, requested anew when
 * its Closed event is handled. The banner instead lives from showBanner to hideBanner.
 */
#include "ads/AdPlacement.h"

#include "audio/SingleInstance.h"
#include "runtime/GameServices.h"
#include "runtime/Log.h"
#include "session/Context.h"

#include <sstream>

using rt::ads::AdEventArgs;
using rt::ads::AdEventKind;

namespace {

// The five events of a banner and of an interstitial, in the order they are subscribed.
constexpr AdEventKind kAdEvents[5] = {AdEventKind::Loaded, AdEventKind::FailedToLoad,
                                      AdEventKind::Opening, AdEventKind::Closed,
                                      AdEventKind::LeavingApplication};

} // namespace

void AdPlacement::onCreate() {
    // Read before keepSingleInstance, which fills the slot; afterwards the pointer is set whether
    // or not this object was the first.
    const bool first = game::context().parts.ads == nullptr;
    // The session test covers an ads object created again in the same run, after the earlier one
    // released the slot: session() is then at least 1 and the run is not counted twice.
    if (keepSingleInstance(*this, game::context().parts.ads) && first &&
        game::context().adPacing.session() == 0) {
        // The one ads object of a run: its start is the player's session.
        game::context().adPacing.beginSession();
    }
}

void AdPlacement::onDestroy() {
    // Empties the slot only if it points to this object, so removing a duplicate leaves the kept
    // one registered.
    releaseSingleInstance(*this, game::context().parts.ads);
    // The ads go before the mailbox's owner: no handler of theirs runs after this.
    bannerView.reset();
    interstitial.reset();
}

void AdPlacement::onFirstFrame() {
    rewardBasedVideo = &rt::ads::RewardBasedVideoAd::Instance(rt::services::ads());
    const std::pair<AdEventKind, Handler> rewarded[] = {
        {AdEventKind::Loaded, &AdPlacement::HandleRewardBasedVideoLoaded},
        {AdEventKind::FailedToLoad, &AdPlacement::HandleRewardBasedVideoFailedToLoad},
        {AdEventKind::Opening, &AdPlacement::HandleRewardBasedVideoOpened},
        {AdEventKind::Started, &AdPlacement::HandleRewardBasedVideoStarted},
        {AdEventKind::Rewarded, &AdPlacement::HandleRewardBasedVideoRewarded},
        {AdEventKind::Closed, &AdPlacement::HandleRewardBasedVideoClosed},
        {AdEventKind::LeavingApplication, &AdPlacement::HandleRewardBasedVideoLeftApplication},
    };
    for (const auto& [event, handler] : rewarded) {
        rewardBasedVideo->subscribe(event, handOver(handler));
    }
    // Loads one ad ahead, because ShowInterstitial does not wait for a load.
    RequestInterstitial();
}

void AdPlacement::onFrame() {
    // Handlers run here and not inside the network's callback, so HandleInterstitialClosed can
    // replace the ad object without destroying it in the middle of its own event.
    mailbox_->run([this](Event& event) { (this->*event.handler)(event.args); });
}

// The closure holds the shared pointer and the handler by value and does not capture this, so the
// mailbox exists for as long as the network keeps the closure.
rt::ads::AdHandler AdPlacement::handOver(Handler handler) {
    // Runs on the network's thread: it only posts. The posted event is handled in this script's
    // own frame, so the script is alive whenever it is.
    return [mailbox = mailbox_, handler](const AdEventArgs& args) {
        // The arguments are copied into the posted event, as the reference need not outlive the
        // callback.
        mailbox->post({handler, args});
    };
}

void AdPlacement::subscribe(rt::ads::AdObject& ad, const AdEventKind (&events)[5],
                            const Handler (&handlers)[5]) {
    // The two arrays are paired by position: handlers[1] gets events[1], which is FailedToLoad in
    // kAdEvents. Reordering one list without the other would send events to the wrong handlers.
    for (int i = 0; i < 5; ++i) {
        ad.subscribe(events[i], handOver(handlers[i]));
    }
}

// Both the banner and the full-screen ad load with this default request, so a setting added here
// reaches both.
rt::ads::AdRequest AdPlacement::CreateAdRequest() {
    return rt::ads::AdRequest{};
}

void AdPlacement::showBanner() {
    rt::log("Showing Banner");
    RequestBanner();
}

void AdPlacement::hideBanner() {
    // With no banner up this does nothing, so it can be called repeatedly.
    if (bannerView) {
        rt::log("Destroying Banner");
        bannerView.reset();
    }
}

bool AdPlacement::ShowInterstitial() {
    // The pointer is null until the first frame has made a request.
    if (interstitial && interstitial->IsLoaded()) {
        interstitial->Show();
        return true;
    }
    rt::log("Interstitial is not ready yet");
    return false;
}

void AdPlacement::RequestBanner() {
    const std::string adUnitId = AdmobBannerID;
    bannerView.reset(); // the previous banner goes before the next one is made
    bannerView = std::make_unique<rt::ads::BannerView>(
        rt::services::ads(), adUnitId, rt::ads::AdSize::SmartBanner, rt::ads::AdPosition::Bottom);
    // Subscribed before LoadAd: the network answers on its own thread, and a Loaded event could
    // otherwise arrive before there is a handler for it.
    subscribe(*bannerView, kAdEvents,
              {&AdPlacement::HandleAdLoaded, &AdPlacement::HandleAdFailedToLoad,
               &AdPlacement::HandleAdOpened, &AdPlacement::HandleAdClosed,
               &AdPlacement::HandleAdLeftApplication});
    bannerView->LoadAd(CreateAdRequest());
}

void AdPlacement::RequestInterstitial() {
    const std::string adUnitId = AdmobInterstitialID;
    interstitial.reset();
    interstitial = std::make_unique<rt::ads::InterstitialAd>(rt::services::ads(), adUnitId);
    subscribe(*interstitial, kAdEvents,
              {&AdPlacement::HandleInterstitialLoaded, &AdPlacement::HandleInterstitialFailedToLoad,
               &AdPlacement::HandleInterstitialOpened, &AdPlacement::HandleInterstitialClosed,
               &AdPlacement::HandleInterstitialLeftApplication});
    interstitial->LoadAd(CreateAdRequest());
}

void AdPlacement::HandleAdLoaded(const AdEventArgs&) {
    rt::log("HandleAdLoaded event received");
}

void AdPlacement::HandleAdFailedToLoad(const AdEventArgs& args) {
    rt::log("HandleFailedToReceiveAd event received with message: " + args.Message);
}

void AdPlacement::HandleAdOpened(const AdEventArgs&) {
    rt::log("HandleAdOpened event received");
}

void AdPlacement::HandleAdClosed(const AdEventArgs&) {
    rt::log("HandleAdClosed event received");
}

void AdPlacement::HandleAdLeftApplication(const AdEventArgs&) {
    rt::log("HandleAdLeftApplication event received");
}

void AdPlacement::HandleInterstitialLoaded(const AdEventArgs&) {
    rt::log("HandleInterstitialLoaded event received");
}

void AdPlacement::HandleInterstitialFailedToLoad(const AdEventArgs& args) {
    rt::log("HandleInterstitialFailedToLoad event received with message: " + args.Message);
}

void AdPlacement::HandleInterstitialOpened(const AdEventArgs&) {
    rt::log("HandleInterstitialOpened event received");
}

void AdPlacement::HandleInterstitialClosed(const AdEventArgs&) {
    rt::log("HandleInterstitialClosed event received");
    // The ad just closed has been used, so the next one starts loading now and has the time until
    // the next result to arrive.
    RequestInterstitial();
}

void AdPlacement::HandleInterstitialLeftApplication(const AdEventArgs&) {
    rt::log("HandleInterstitialLeftApplication event received");
}

void AdPlacement::HandleRewardBasedVideoLoaded(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoLoaded event received");
}

void AdPlacement::HandleRewardBasedVideoFailedToLoad(const AdEventArgs& args) {
    rt::log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.Message);
}

void AdPlacement::HandleRewardBasedVideoOpened(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoOpened event received");
}

void AdPlacement::HandleRewardBasedVideoStarted(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoStarted event received");
}

// The reward is only logged, nothing is granted here: an amount of 10 and a type of "coins" end
// the line with "for 10 coins".
void AdPlacement::HandleRewardBasedVideoRewarded(const AdEventArgs& args) {
    std::ostringstream line;
    line << "HandleRewardBasedVideoRewarded event received for " << args.Amount << " " << args.Type;
    rt::log(line.str());
}

void AdPlacement::HandleRewardBasedVideoClosed(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoClosed event received");
}

void AdPlacement::HandleRewardBasedVideoLeftApplication(const AdEventArgs&) {
    rt::log("HandleRewardBasedVideoLeftApplication event received");
}
