// Ads in the game: the banner of each play and its removal, the full-screen ad after a result
// once its panel is in and at most once per three minutes on any screen, the next one requested
// when it closes, loads that fail or are slow, the one ads object of a run, and nothing under a
// shown ad being pressed.
#include "AdsDue.h"
#include "Journey.h"
#include "TestWorld.h"
#include "ads/AdPlacement.h"
#include "ads/LoadAds.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/AdUnits.h"
#include "runtime/Animation.h"
#include "runtime/Engine.h"
#include "scenes/MapsScene.h"
#include "scenes/PlayScene.h"
#include "scenes/StartupScene.h"
#include "session/Context.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace testing_support;
using rt::ads::AdFormat;
using rt::ads::AdStatus;
using rt::ads::LoadOutcome;

namespace {

class AdsTest : public ::testing::Test {
protected:
    TestRunner run;
    Journey journey{run};

    // Most cases begin as a returning player long after their last ad, so their first result
    // may show one.
    AdsTest() { makeAdsDue(); }

    rt::ads::AdNetwork& network() { return run.engine().ads(); }
    AdPlacement& ads() { return *game::context().parts.ads; }

    // A play of level 1 through the level shortcut, whose first scene holds the ads object.
    void startPlay(bool tutorialSeen = true) {
        run.engine().prefs().setInt("FT", tutorialSeen ? 1 : 0);
        scenes::registerPlayScene(run.world());
        scenes::registerMapsScene(run.world());
        scenes::registerLevelStartScene(run.world(), 1);
        run.open(scenes::kLevelStartScene);
        run.step(3);
        ASSERT_EQ(run.world().sceneName(), scenes::kPlayScene);
    }

    void waitForLoad() { run.stepSeconds(network().loadDelaySeconds + 0.05); }

    // Ends the countdown with `score` and steps past the ad's moment: on a three-star win, half
    // a second after the last star, about 3 s after the result.
    void finishWith(int score) {
        game::play().setScore(score);
        game::play().setSecondsLeft(0.05f);
        run.stepSeconds(0.1);
        ASSERT_NE(game::play().state(), PlaySession::kPlaying);
        run.stepSeconds(3.2);
    }

    void retry() {
        ASSERT_TRUE(journey.tap("retry"));
        ASSERT_TRUE(
            journey.stepUntil([] { return game::play().state() == PlaySession::kPlaying; }, 1.0));
    }

    // The win panel's three stars (the "all levels complete" line has a star without a clip).
    std::vector<rt::SceneObject*> winStars() {
        std::vector<rt::SceneObject*> out;
        run.world().forEachObject([&](const rt::SceneObject& o) {
            if (o.name() == "Star" && o.get<rt::Animation>() != nullptr) {
                out.push_back(const_cast<rt::SceneObject*>(&o));
            }
        });
        return out;
    }
};

TEST_F(AdsTest, APlayShowsOneBannerAndLeavingItDestroysIt) {
    startPlay();
    EXPECT_EQ(run.log().count("Showing Banner"), 1);
    EXPECT_EQ(network().bannersShown(), 0); // still loading
    waitForLoad();
    EXPECT_EQ(network().bannersShown(), 1);
    EXPECT_TRUE(run.log().contains("HandleAdLoaded event received"));
    EXPECT_EQ(ads().banner()->unitId(), "ca-app-pub-3940256099942544/6300978111");

    // A second request replaces the banner: the first goes before the next is made.
    const rt::ads::BannerView* first = ads().banner();
    ads().showBanner();
    EXPECT_NE(ads().banner(), first);
    waitForLoad();
    EXPECT_EQ(network().bannersShown(), 1);

    ASSERT_TRUE(journey.tap("pause"));
    ASSERT_TRUE(journey.tap("menu"));
    ASSERT_TRUE(journey.waitForScene(scenes::kMapsScene, 1.0));
    EXPECT_EQ(run.log().count("Destroying Banner"), 1);
    EXPECT_EQ(ads().banner(), nullptr);
    EXPECT_EQ(network().bannersShown(), 0);
}

TEST_F(AdsTest, HidingBeforeAnyBannerDoesNothing) {
    startPlay(false); // the tutorial holds the banner back
    EXPECT_FALSE(run.log().contains("Showing Banner"));
    ads().hideBanner();
    EXPECT_FALSE(run.log().contains("Destroying Banner"));
    ASSERT_TRUE(journey.tap("close"));
    run.step();
    EXPECT_EQ(run.log().count("Showing Banner"), 1);
}

TEST_F(AdsTest, TheLoadedAdComesAfterAResultAndClosingItRequestsTheNext) {
    startPlay();
    finishWith(5000);
    ASSERT_EQ(game::play().state(), PlaySession::kWon);
    EXPECT_TRUE(network().interstitialShown());
    EXPECT_TRUE(run.log().contains("HandleInterstitialOpened event received"));
    EXPECT_FALSE(run.log().contains("Interstitial is not ready yet"));

    ASSERT_TRUE(journey.closeAd());
    EXPECT_EQ(run.log().count("HandleInterstitialClosed event received"), 1);
    // A new one, made and loading at once (the closed one would be spent).
    EXPECT_EQ(ads().interstitialAd()->status(), AdStatus::Loading);
    waitForLoad();
    EXPECT_TRUE(ads().interstitialAd()->IsLoaded());
    EXPECT_EQ(run.log().count("HandleInterstitialLoaded event received"), 2);
}

TEST_F(AdsTest, TheAdWaitsUntilTheThirdStarHasPopped) {
    startPlay();
    waitForLoad();
    game::play().setScore(5000); // level 1's target is 1500: three stars
    game::play().setSecondsLeft(0.05f);
    ASSERT_TRUE(journey.stepUntil([] { return game::play().state() == PlaySession::kWon; }, 1.0));
    const auto stars = winStars();
    ASSERT_EQ(stars.size(), 3u);
    int framesWithAllStars = 0;
    for (int frame = 0; frame < 6 * 60 && !network().interstitialShown(); ++frame) {
        run.step();
        const bool allIn = std::all_of(stars.begin(), stars.end(), [](rt::SceneObject* s) {
            return s->activeSelf() && !s->get<rt::Animation>()->isPlaying();
        });
        framesWithAllStars = allIn ? framesWithAllStars + 1 : 0;
    }
    ASSERT_TRUE(network().interstitialShown());
    // The three stars stood still on screen for a while before the ad covered them.
    EXPECT_GE(framesWithAllStars, 20);
}

TEST_F(AdsTest, AdsStayThreeMinutesApartAndTimeOnEveryScreenCounts) {
    startPlay();
    waitForLoad();
    finishWith(5000);
    ASSERT_TRUE(network().interstitialShown());
    ASSERT_TRUE(journey.closeAd());
    waitForLoad();

    // A minute of play and a long pause: under three minutes, the next result comes with no ad.
    retry();
    run.stepSeconds(60.0);
    game::context().parts.timer->Pause();
    run.stepSeconds(100.0);
    game::context().parts.timer->Resume();
    finishWith(0);
    EXPECT_FALSE(network().interstitialShown());
    EXPECT_EQ(run.log().count("Interstitial waits for "), 1);
    EXPECT_FALSE(run.log().contains("Interstitial is not ready yet"));

    // Twenty seconds on the map make three minutes: the next win brings the ad.
    ASSERT_TRUE(journey.tap("menu"));
    ASSERT_TRUE(journey.waitForScene(scenes::kMapsScene, 1.0));
    run.stepSeconds(20.0);
    run.open(scenes::kLevelStartScene);
    run.step(3);
    finishWith(5000);
    EXPECT_TRUE(network().interstitialShown());
    EXPECT_EQ(run.log().count("HandleInterstitialOpened event received"), 2);
}

// On a phone's browser (2 pixels per point) the control is drawn fingertip-sized, and the
// whole of what is drawn closes the ad: a tap just inside its left edge.
TEST_F(AdsTest, TheCloseControlDrawnOnAPhoneIsTheOneThatCloses) {
    run.engine().screen().setPixelsPerPoint(2.0f);
    startPlay();
    finishWith(5000);
    ASSERT_TRUE(network().interstitialShown());
    const rt::DrawItem& drawn = run.drawList().items().back();
    EXPECT_EQ(drawn.rect, rt::ads::AdOverlay::closeRect(720, 1280, 2.0f));
    EXPECT_GE(drawn.rect.w, 88.0f);
    journey.tapAt({drawn.rect.x + 2.0f, 1280.0f - (drawn.rect.y + drawn.rect.h * 0.5f)});
    EXPECT_FALSE(network().interstitialShown());
}

TEST_F(AdsTest, AnAdStillLoadingIsSkippedAndShownAfterALaterResult) {
    network().loadDelaySeconds = 6.0;
    startPlay();
    finishWith(5000);
    EXPECT_EQ(run.log().count("Interstitial is not ready yet"), 1);
    EXPECT_FALSE(network().interstitialShown());
    retry(); // play goes on, and the clock that ran out stays out
    run.stepSeconds(2.0);
    finishWith(0);
    ASSERT_EQ(game::play().state(), PlaySession::kLost);
    EXPECT_TRUE(network().interstitialShown());
    EXPECT_EQ(run.log().count("Interstitial is not ready yet"), 1);
}

TEST_F(AdsTest, AFailedAdIsNeverShownInTheRun) {
    network().queueOutcome(AdFormat::Interstitial, LoadOutcome::Fail);
    startPlay();
    waitForLoad();
    EXPECT_TRUE(
        run.log().contains("HandleInterstitialFailedToLoad event received with message: No fill"));
    for (int result = 1; result <= 2; ++result) {
        finishWith(5000);
        EXPECT_FALSE(network().interstitialShown());
        EXPECT_EQ(run.log().count("Interstitial is not ready yet"), result);
        retry();
    }
}

TEST_F(AdsTest, AHungBannerStaysEmptyUntilTheNextPlay) {
    network().queueOutcome(AdFormat::Banner, LoadOutcome::Hang);
    startPlay();
    run.stepSeconds(5.0);
    EXPECT_EQ(network().bannersShown(), 0);
    EXPECT_FALSE(run.log().contains("HandleAdLoaded event received"));
    ads().showBanner();
    waitForLoad();
    EXPECT_EQ(network().bannersShown(), 1);
}

TEST_F(AdsTest, NothingUnderAShownAdIsPressedAndTheBackKeyClosesIt) {
    startPlay();
    finishWith(5000);
    ASSERT_TRUE(network().interstitialShown());
    const std::int32_t level = game::play().record()->Level;
    for (const char* button : {"menu", "retry", "next"}) {
        ASSERT_TRUE(journey.tap(button)) << button;
    }
    run.stepSeconds(0.7);
    EXPECT_EQ(run.world().sceneName(), scenes::kPlayScene);
    EXPECT_EQ(game::play().record()->Level, level);
    EXPECT_EQ(game::play().state(), PlaySession::kWon);

    run.backKey();
    run.step();
    EXPECT_FALSE(network().interstitialShown());
    EXPECT_EQ(run.log().count("HandleInterstitialClosed event received"), 1);
    EXPECT_EQ(run.world().sceneName(), scenes::kPlayScene); // the back key went to the ad
    ASSERT_TRUE(journey.tap("next"));
    ASSERT_TRUE(journey.stepUntil([&] { return game::play().record()->Level == level + 1; }, 1.0));
}

TEST_F(AdsTest, APressThatBeginsOnTheBannerIsTheBanners) {
    startPlay();
    waitForLoad();
    ASSERT_EQ(network().bannersShown(), 1);
    const int h = run.engine().screen().height();
    const rt::Rect band = rt::ads::AdOverlay::bannerRect(run.engine().screen().width(), h);
    const rt::Vec2 onBanner{band.x + band.w * 0.5f,
                            static_cast<float>(h) - (band.y + band.h * 0.5f)};
    run.press(onBanner);
    run.step();
    EXPECT_FALSE(run.engine().input().pointerWentDown());
    run.move(journey.screenPointOf("pause").value());
    run.step();
    run.release();
    run.step();
    EXPECT_EQ(game::play().state(), PlaySession::kPlaying);
}

TEST_F(AdsTest, ASecondAdsObjectRemovesItselfAndTheFrameRateIsSixty) {
    startPlay();
    AdPlacement* first = game::context().parts.ads;
    LoadAds* keeper = game::context().parts.adsKeeper;
    ASSERT_NE(first, nullptr);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(run.engine().time().targetFrameRate(), 60);

    // The level shortcut again: its scene brings a second ads object.
    run.engine().time().setTargetFrameRate(30);
    run.open(scenes::kLevelStartScene);
    run.step(3);
    EXPECT_EQ(game::context().parts.ads, first);
    EXPECT_EQ(game::context().parts.adsKeeper, keeper);
    EXPECT_EQ(run.engine().time().targetFrameRate(), 60);
    int adsObjects = 0;
    run.world().forEachObject([&](const rt::SceneObject& o) {
        adsObjects += o.name() == "Ads" && !o.isDeleted() ? 1 : 0;
    });
    EXPECT_EQ(adsObjects, 1);
    // One interstitial for the run: the copy requested none.
    run.stepSeconds(1.0);
    EXPECT_EQ(run.log().count("HandleInterstitialLoaded event received"), 1);
}

} // namespace
