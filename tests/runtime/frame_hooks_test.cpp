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
