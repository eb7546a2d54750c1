// The game's animation clips: lengths, end states and events.
#include "TestWorld.h"
#include "runtime/Renderers.h"
#include "scenes/Clips.h"

#include <functional>
#include <gtest/gtest.h>

using namespace testing_support;

namespace {

// Puts one clip on a bare object with a sprite and two children, "render" and "body", the names
// that some clips animate instead of the object itself. The scene builder captures the
// constructor's clip by reference and moves it out, so the scene can be opened just once, inside
// the constructor; after that the pointers are set and tests drive the animation by hand.
struct Stage {
    TestRunner run;
    rt::SceneObject* target = nullptr;
    rt::Animation* anim = nullptr;

    explicit Stage(rt::AnimClip clip) {
        run.world().registerScene("S", [&](rt::World& w) {
            target = &w.create("target");
            target->add<rt::SpriteRenderer>();
            w.create("render", target).add<rt::SpriteRenderer>();
            w.create("body", target).add<rt::SpriteRenderer>();
            anim = &target->add<rt::Animation>();
            // Nothing may run before a test calls play, or the timings below would start from an
            // unknown point.
            anim->playOnEnable = false;
            anim->addClip(std::move(clip));
        });
        run.open("S");
        run.step();
    }
    float alpha() const { return target->get<rt::SpriteRenderer>()->color().a; }
    // Without a name this reads the object itself; a name must be one of the two children made
    // above.
    float scaleX(const char* child = nullptr) const {
        const rt::SceneObject* o = child ? target->findChild(child) : target;
        return o->transform().localScale().x;
    }
};

} // namespace

TEST(Clips, EffectsLastTheirLifetimeAndEndInvisible) {
    struct Case {
        rt::AnimClip (*make)();
        float seconds;
    };
    for (const Case c : {Case{clips::explosion, clips::kExplosionSeconds},
                         Case{clips::powerBurst, clips::kPowerBurstSeconds},
                         Case{clips::spark, clips::kSparkSeconds},
                         Case{clips::starStreak, clips::kStarStreakSeconds}}) {
        Stage s(c.make());
        const std::string name = s.anim->defaultClip()->name;
        EXPECT_FLOAT_EQ(s.anim->defaultClip()->length, c.seconds) << name;
        s.anim->play();
        s.run.stepSeconds(c.seconds * 0.5);
        EXPECT_GT(s.alpha(), 0.3f) << name << " is visible half way";
        // The extra 0.02 s is a little more than one 60 Hz frame, so rounding in the summed steps
        // cannot leave the clip just short of its end.
        s.run.stepSeconds(c.seconds * 0.5 + 0.02);
        EXPECT_FALSE(s.anim->isPlaying()) << name;
        EXPECT_FLOAT_EQ(s.alpha(), 0.0f) << name;
    }
}

TEST(Clips, ButtonsComeBackToTheirSize) {
    // The stage's own clip becomes the default; the added ones are reached by name.
    Stage s(clips::buttonPress());
    s.anim->addClip(clips::buttonCancel());
    s.anim->addClip(clips::buttonUp());
    s.anim->addClip(clips::buttonTap());
    s.anim->play("ButtonPress");
    s.run.stepSeconds(0.2);
    EXPECT_LT(s.scaleX(), 0.95f); // held down
    // Only ButtonCancel starts from the held-down size. ButtonUp and Tap then start at full size
    // and must return to it, so no release leaves a button shrunken.
    for (const char* release : {"ButtonCancel", "ButtonUp", "Tap"}) {
        s.anim->play(release);
        s.run.stepSeconds(0.4);
        EXPECT_FLOAT_EQ(s.scaleX(), 1.0f) << release;
    }
}

TEST(Clips, TheWinEntranceEndsWithItsEventOnceAndStarsSettle) {
    int done = 0;
    // The callback writes to done by reference, so done is declared first and outlives the stage.
    Stage s(clips::winEntrance(rt::Callback::fn([&] { ++done; })));
    s.anim->addClip(clips::starPop());
    s.anim->play("WinEnter");
    s.run.stepSeconds(0.4);
    EXPECT_EQ(done, 0);
    // No event at 0.4 s and one by 0.6 s puts it at the entrance's end; the further second below
    // shows that it does not repeat.
    s.run.stepSeconds(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(s.scaleX(), 1.0f);
    s.run.stepSeconds(1.0);
    EXPECT_EQ(done, 1);
    s.anim->play("StarPop");
    s.run.stepSeconds(0.5);
    EXPECT_FLOAT_EQ(s.scaleX(), 1.0f);
    EXPECT_FLOAT_EQ(s.target->transform().localEulerAngles().z, 0.0f);
}

TEST(Clips, LandingMovesTheRenderChildAndScorePopsMoveTheirBody) {
    Stage s(clips::fruitLanded());
    s.anim->addClip(clips::scorePop());
    s.anim->play("fruit");
    // A single frame is enough to see the squash, and the check must come before the clip restores
    // the scale.
    s.run.step();
    EXPECT_NE(s.scaleX("render"), 1.0f);
    EXPECT_FLOAT_EQ(s.scaleX(), 1.0f); // the fruit itself keeps its scale
    s.run.stepSeconds(0.3);
    EXPECT_FLOAT_EQ(s.scaleX("render"), 1.0f);
    s.anim->play("ScorePop");
    s.run.stepSeconds(clips::kScorePopSeconds);
    // The body stays raised when the clip ends, while its parent has not moved, so the pop is
    // relative to wherever the object stands.
    EXPECT_GT(s.target->findChild("body")->transform().localPosition().y, 0.5f);
    EXPECT_FLOAT_EQ(s.target->transform().localPosition().y, 0.0f);
}

TEST(Clips, LoopsKeepPlayingWithinTheirRange) {
    for (rt::AnimClip (*make)() :
         {clips::fruitSelected, clips::warning, clips::powerGlow, clips::tutorialDrag}) {
        Stage s(make());
        const std::string name = s.anim->defaultClip()->name;
        s.anim->play();
        // At 60 frames a second this is four seconds of looping. The range is asserted, not
        // expected, so a bad clip stops at its first wrong frame rather than reporting hundreds.
        for (int i = 0; i < 240; ++i) {
            s.run.step();
            ASSERT_GE(s.alpha(), 0.0f) << name;
            ASSERT_LE(s.alpha(), 1.0f) << name;
        }
        EXPECT_TRUE(s.anim->isPlaying()) << name;
    }
}
