// The test ad network: loads that succeed, fail or hang after their delay, events raised on the
// worker thread and seen by the main thread at the frame they fall due, destroyed ads going
// quiet, the full-screen ad's close control, and many ads at once with the worker running free.
// This file also builds on its own under ThreadSanitizer.
#include "runtime/AdOverlay.h"
#include "runtime/AdUnits.h"
#include "runtime/MainThreadMailbox.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace rt::ads;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kW = 720;
constexpr int kH = 1280;

// What the main thread has seen, handed over the way the game does it.
struct Seen {
    rt::MainThreadMailbox<std::function<void()>> mailbox;
    std::vector<std::string> events; // main thread only
    std::thread::id raisedOn;

    AdHandler record(std::string what) {
        return [this, what](const AdEventArgs& args) {
            raisedOn = std::this_thread::get_id(); // read after the handshake only
            mailbox.post([this, what, message = args.Message] {
                events.push_back(message.empty() ? what : what + ": " + message);
            });
        };
    }
    void listen(AdObject& ad) {
        ad.subscribe(AdEventKind::Loaded, record("loaded"));
        ad.subscribe(AdEventKind::FailedToLoad, record("failed"));
        ad.subscribe(AdEventKind::Opening, record("opening"));
        ad.subscribe(AdEventKind::Closed, record("closed"));
    }
};

struct Clock {
    AdNetwork& network;
    Seen& seen;
    AdOverlay overlay{network};
    double now = 0.0;
    int frames = 0;
    void step(int n = 1, const rt::FrameInput& input = {}) {
        for (int i = 0; i < n; ++i) {
            now += kFrame;
            ++frames;
            overlay.takeInput(input, kW, kH);
            network.update(now);
            seen.mailbox.run([](auto& work) { work(); });
        }
    }
};

rt::FrameInput tapAt(rt::Rect r, bool down) {
    const rt::Vec2 centre{r.x + r.w * 0.5f, static_cast<float>(kH) - (r.y + r.h * 0.5f)};
    return {.pointerWentDown = down,
            .pointerWentUp = !down,
            .pointerHeld = down,
            .pointerPosition = centre};
}

TEST(AdNetwork, LoadsEndAfterTheirDelayAsQueued) {
    struct Case {
        LoadOutcome outcome;
        AdStatus status;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {LoadOutcome::Succeed, AdStatus::Loaded, {"loaded"}},
        {LoadOutcome::Fail, AdStatus::Failed, {"failed: No fill"}},
        {LoadOutcome::Hang, AdStatus::Loading, {}},
    };
    for (const Case& c : cases) {
        AdNetwork network;
        Seen seen;
        Clock clock{network, seen};
        network.queueOutcome(AdFormat::Interstitial, c.outcome);
        InterstitialAd ad(network, "unit");
        seen.listen(ad);
        ad.LoadAd({});
        // 0.5 s at 60 frames a second: due on the 30th frame (give or take rounding), not before.
        clock.step(29);
        EXPECT_EQ(ad.status(), AdStatus::Loading);
        EXPECT_TRUE(seen.events.empty());
        clock.step(2);
        EXPECT_EQ(ad.status(), c.status);
        EXPECT_EQ(seen.events, c.events);
        if (!c.events.empty()) {
            EXPECT_NE(seen.raisedOn, std::this_thread::get_id());
        }
        clock.step(120);
        EXPECT_EQ(seen.events, c.events);
    }
}

TEST(AdNetwork, AnAdDestroyedBeforeItsEventRaisesNothing) {
    AdNetwork network;
    Seen seen;
    Clock clock{network, seen};
    auto banner =
        std::make_unique<BannerView>(network, "b", AdSize::SmartBanner, AdPosition::Bottom);
    seen.listen(*banner);
    banner->LoadAd({});
    clock.step(10);
    banner.reset();
    clock.step(60);
    EXPECT_TRUE(seen.events.empty());
    EXPECT_EQ(network.bannersShown(), 0);
}

TEST(AdNetwork, AnInterstitialShowsOnceLoadedAndItsCloseControlClosesIt) {
    AdNetwork network;
    Seen seen;
    Clock clock{network, seen};
    InterstitialAd ad(network, "i");
    seen.listen(ad);
    ad.Show(); // not loaded: nothing
    EXPECT_FALSE(network.interstitialShown());
    ad.LoadAd({});
    clock.step(31);
    ad.Show();
    EXPECT_TRUE(network.interstitialShown());
    clock.step();
    EXPECT_EQ(seen.events, (std::vector<std::string>{"loaded", "opening"}));

    // A press elsewhere, or one that slides onto the control, does not close it.
    const rt::Rect close = AdOverlay::closeRect(kW, kH);
    const rt::Rect middle{kW / 2.0f, kH / 2.0f, 1.0f, 1.0f};
    clock.step(1, tapAt(middle, true));
    clock.step(1, tapAt(close, false));
    EXPECT_TRUE(network.interstitialShown());
    EXPECT_TRUE(clock.overlay.takeInput({}, kW, kH)); // the ad has every frame's input

    clock.step(1, tapAt(close, true));
    clock.step(1, tapAt(close, false));
    EXPECT_FALSE(network.interstitialShown());
    EXPECT_EQ(seen.events.back(), "closed"); // raised and handed over in the same frame
    EXPECT_EQ(ad.status(), AdStatus::Shown);
    ad.Show(); // shown once
    EXPECT_FALSE(network.interstitialShown());
    EXPECT_FALSE(clock.overlay.takeInput({}, kW, kH));
}

TEST(AdNetwork, TheBannerIsTheBottomBandOfTheLayout) {
    struct Case {
        int w, h;
        rt::Rect band;
    };
    const Case cases[] = {
        {720, 1280, {0.0f, 1180.0f, 720.0f, 100.0f}},
        {1080, 2340, {0.0f, 2190.0f, 1080.0f, 150.0f}},
        {1536, 2048, {0.0f, 1888.0f, 1536.0f, 160.0f}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdOverlay::bannerRect(c.w, c.h), c.band) << c.w << "x" << c.h;
    }
}

// The close control is laid out with the creative: inside its top-right corner, as far from its
// top as from its right edge, at every screen shape, and never smaller than 80 layout units or
// a fingertip (44 points; a phone's browser draws 2 or 3 pixels per point).
TEST(AdNetwork, TheCloseControlSitsInsideTheCreativesTopRightCorner) {
    struct Case {
        int w, h;
        float pixelsPerPoint;
    };
    const Case cases[] = {
        {720, 1280, 1.0f},  {1080, 2340, 1.0f}, {1536, 2048, 1.0f}, // the layout tests' shapes
        {1170, 2532, 3.0f},                                         // 390 x 844 points
        {360, 640, 1.0f},   {720, 1280, 2.0f},                      // 360 x 640 points
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " at " +
                     std::to_string(c.pixelsPerPoint));
        const rt::Rect ad = AdOverlay::creativeRect(c.w, c.h);
        const rt::Rect close = AdOverlay::closeRect(c.w, c.h, c.pixelsPerPoint);
        EXPECT_GE(ad.x, 0.0f);
        EXPECT_GE(ad.y, 0.0f);
        EXPECT_LE(ad.x + ad.w, c.w + 0.01f);
        EXPECT_LE(ad.y + ad.h, c.h + 0.01f);
        EXPECT_NEAR(ad.w / ad.h, 720.0f / 1280.0f, 1e-3f) << "the creative keeps its shape";

        EXPECT_GE(close.x, ad.x);
        EXPECT_GE(close.y, ad.y);
        const float rightGap = ad.x + ad.w - (close.x + close.w);
        const float topGap = close.y - ad.y;
        EXPECT_GT(rightGap, 0.0f);
        EXPECT_NEAR(rightGap, topGap, 0.01f) << "not in the corner";
        EXPECT_LT(close.x + close.w * 0.5f, ad.x + ad.w) << "outside the creative";
        EXPECT_GT(close.x, ad.x + ad.w * 0.5f) << "not on the right";
        EXPECT_LT(close.y + close.h, ad.y + ad.h * 0.25f) << "not at the top";
        EXPECT_EQ(close.w, close.h);
        EXPECT_GE(close.w, 80.0f * ad.w / 720.0f - 0.01f);
        EXPECT_GE(close.w / c.pixelsPerPoint, 44.0f - 0.01f);
    }
    // A phone of 390 x 844 points at 3 pixels per point: the creative leaves bands above and
    // below, and the control is on the creative, not in the band.
    EXPECT_EQ(AdOverlay::creativeRect(1170, 2532), (rt::Rect{0.0f, 226.0f, 1170.0f, 2080.0f}));
    EXPECT_EQ(AdOverlay::closeRect(1170, 2532, 3.0f), (rt::Rect{999.0f, 265.0f, 132.0f, 132.0f}));
}

// Many ads loading, failing, shown, closed and destroyed while the worker delivers at its own
// pace: every event of a live ad arrives once, on the main thread, and nothing races (this is
// the case the ThreadSanitizer build is for).
TEST(AdNetwork, EventsFromAFreeRunningWorkerAllReachTheMainThread) {
    AdNetwork network;
    network.lockstep = false;
    network.loadDelaySeconds = 0.02;
    Seen seen;
    Clock clock{network, seen};
    constexpr int kAds = 200;
    constexpr int kFailing = (kAds + 2) / 3;
    std::vector<std::unique_ptr<InterstitialAd>> ads;
    std::vector<std::unique_ptr<BannerView>> banners;
    std::vector<char> heardLoaded(kAds, 0); // main thread only
    for (int i = 0; i < kAds; ++i) {
        network.queueOutcome(AdFormat::Interstitial,
                             i % 3 == 0 ? LoadOutcome::Fail : LoadOutcome::Succeed);
        ads.push_back(std::make_unique<InterstitialAd>(network, "i" + std::to_string(i)));
        seen.listen(*ads.back());
        ads.back()->subscribe(AdEventKind::Loaded, [&seen, &heardLoaded, i](const AdEventArgs&) {
            seen.mailbox.post([&heardLoaded, i] { heardLoaded[static_cast<std::size_t>(i)] = 1; });
        });
        ads.back()->LoadAd({});
        banners.push_back(
            std::make_unique<BannerView>(network, "b", AdSize::SmartBanner, AdPosition::Bottom));
        seen.listen(*banners.back());
        banners.back()->LoadAd({});
    }
    // Every load falls due in one frame. While the worker works through them in order, a banner
    // in ten of the first half is destroyed, some before their event and some after, and the
    // main thread then waits for the last ad by what it has been handed: nothing else orders
    // the worker's later work before the main thread's reads.
    clock.step(2);
    for (std::size_t i = 0; i < banners.size() / 2; i += 10) {
        banners[i].reset();
    }
    for (int frame = 0; frame < 100000 && !heardLoaded.back(); ++frame) {
        clock.step();
    }
    // The main thread acts on what was handed over, as the game does: it shows each ad once it
    // has heard that the ad loaded.
    int shown = 0;
    for (int frame = 0; frame < 100000 && shown < kAds - kFailing; ++frame) {
        clock.step();
        for (std::size_t i = 0; i < ads.size(); ++i) {
            if (heardLoaded[i] && ads[i]->status() != AdStatus::Shown) {
                ads[i]->Show();
                ASSERT_TRUE(network.interstitialShown());
                ++shown;
                clock.step(1, {.backKeyWentDown = true});
            }
        }
    }
    network.waitForDeliveries();
    clock.step();
    int loaded = 0;
    int failed = 0;
    int opened = 0;
    int closed = 0;
    for (const std::string& e : seen.events) {
        loaded += e == "loaded";
        failed += e == "failed: No fill";
        opened += e == "opening";
        closed += e == "closed";
    }
    EXPECT_EQ(failed, kFailing);
    EXPECT_GE(loaded, kAds - kFailing);
    EXPECT_EQ(shown, kAds - kFailing);
    EXPECT_EQ(opened, shown);
    EXPECT_EQ(closed, shown);
}

} // namespace
