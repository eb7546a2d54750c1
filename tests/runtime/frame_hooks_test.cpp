// The per-frame hooks skip objects whose components have none, and still reach every component
// that has one: one added to such an object later, and one that was disabled when first seen.
#include "TestWorld.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

struct Quiet : rt::Component {};

struct Counting : rt::Component {
    int fixedSteps = 0;
    int frames = 0;
    int overlays = 0;

protected:
    void onFixedStep() override { ++fixedSteps; }
    void onFrame() override { ++frames; }
    void onOverlay() override { ++overlays; }
};

// Shows another object from its own frame hook.
struct Shows : rt::Component {
    rt::SceneObject* target = nullptr;
    bool armed = false;

protected:
    void onFrame() override {
        if (armed) {
            target->setActive(true);
            armed = false;
        }
    }
};

} // namespace

TEST(FrameHooks, AComponentAddedToAQuietObjectRunsEveryHook) {
    TestRunner run;
    rt::SceneObject* object = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        object = &w.create("quiet");
        object->add<Quiet>();
    });
    run.open("S");
    run.step(10); // long enough for the object to be known as one without hooks
    Counting& late = object->add<Counting>();
    run.step(30); // it starts in the first of them: 30 frames of 1/60 s, about 25 at 50 Hz
    EXPECT_EQ(late.frames, 30);
    EXPECT_EQ(late.overlays, 30);
    EXPECT_GE(late.fixedSteps, 24);
}

TEST(FrameHooks, AComponentDisabledWhenFirstSeenRunsOnceEnabled) {
    TestRunner run;
    Counting* counting = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        auto& o = w.create("mixed");
        o.add<Quiet>();
        counting = &o.add<Counting>();
        counting->setEnabled(false);
    });
    run.open("S");
    run.step(10);
    EXPECT_EQ(counting->frames, 0);
    counting->setEnabled(true);
    run.step(10); // it starts in the first of them
    EXPECT_EQ(counting->frames, 10);
    EXPECT_EQ(counting->overlays, 10);
}

// The passes keep a list of the objects that may run a hook; one shown by an earlier object's hook
// in the same pass must still run in it, as it would in a walk over every object.
TEST(FrameHooks, AnObjectShownByAnEarlierHookRunsInTheSamePass) {
    TestRunner run;
    Shows* shows = nullptr;
    rt::SceneObject* hidden = nullptr;
    Counting* counting = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        shows = &w.create("shows").add<Shows>();
        hidden = &w.create("hidden");
        counting = &hidden->add<Counting>();
        shows->target = hidden;
    });
    run.open("S");
    run.step(5); // started and counted
    hidden->setActive(false);
    run.step(5); // the passes now leave it out
    const int before = counting->frames;
    shows->armed = true;
    run.step(1);
    EXPECT_EQ(counting->frames, before + 1);
    run.step(3);
    EXPECT_EQ(counting->frames, before + 4);
}
