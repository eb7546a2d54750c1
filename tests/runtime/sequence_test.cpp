// Timed sequences and delayed calls.
#include "TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testing_support;
using ::testing::ElementsAre;

namespace {

// Writes into vectors owned by the test, so they can be read after the object is gone.
class Runner : public rt::Component {
public:
    // Both vectors are held by reference and must outlive this component.
    Runner(std::vector<std::string>& s, std::vector<std::uint64_t>& f) : steps(s), frames(f) {}
    std::vector<std::string>& steps;
    std::vector<std::uint64_t>& frames;

    // The body runs up to the wait as soon as the sequence starts, so "start" is there before any
    // frame passes. "after" and the frame number are written together on resuming.
    rt::Sequence waitThenMark(double seconds) {
        steps.push_back("start");
        co_await rt::wait(seconds);
        steps.push_back("after");
        frames.push_back(rt::engine().time().frameCount());
    }
    // The frame is noted before each wait, so n = 3 gives the starting frame and the next two. The
    // third wait resumes just to leave the loop.
    rt::Sequence frameByFrame(int n) {
        for (int i = 0; i < n; ++i) {
            frames.push_back(rt::engine().time().frameCount());
            co_await rt::nextFrame();
        }
    }
    void mark() { steps.push_back("called"); }
};

struct Fixture {
    std::vector<std::string> steps;
    std::vector<std::uint64_t> frames;
    // Declared after the vectors, so it is destroyed before them and the components in its world
    // do not outlive what they refer to.
    TestRunner run;
    Runner* runner = nullptr;
    explicit Fixture(rt::HeadlessOptions o = {}) : run(o) {
        run.world().registerScene(
            "S", [this](rt::World& w) { runner = &w.create("runner").add<Runner>(steps, frames); });
        run.open("S");
        // Gets the object's first frame over with, so that the tests measure from a runner that
        // has already started.
        run.step();
    }
};

} // namespace

TEST(Sequence, FirstStepRunsInsideTheCaller) {
    Fixture f;
    f.runner->startSequence(f.runner->waitThenMark(1.0));
    EXPECT_THAT(f.runner->steps, ElementsAre("start"));
}

TEST(Sequence, WaitResumesOnTheFirstFramePastItsTime) {
    struct Case {
        double step;
        double wait;
        int frames; // frames after the one the wait began in
    };
    // The count is the wait divided by the step, rounded up: 0.07 s at 1/60 is 4.2 frames, so 5.
    // Exact multiples such as 0.5 s, which is 30 frames, must not slip to 31 through rounding in
    // the summed time. A wait of zero still gives up one frame.
    for (const Case c : {Case{1.0 / 60, 0.5, 30}, Case{1.0 / 60, 0.07, 5}, Case{1.0 / 60, 0.0, 1},
                         Case{1.0 / 30, 0.2, 6}, Case{0.1, 0.25, 3}, Case{1.0 / 60, 1.2, 72}}) {
        Fixture f({.stepSeconds = c.step});
        const auto began = f.run.engine().time().frameCount();
        f.runner->startSequence(f.runner->waitThenMark(c.wait));
        // Stops one frame short to show that the wait has not ended early; the single step after
        // it must then end it.
        f.run.step(c.frames - 1);
        EXPECT_EQ(f.runner->steps.size(), 1u) << "step " << c.step << " wait " << c.wait;
        f.run.step();
        ASSERT_EQ(f.runner->steps.size(), 2u) << "step " << c.step << " wait " << c.wait;
        EXPECT_EQ(f.runner->frames[0], began + static_cast<std::uint64_t>(c.frames));
    }
}

TEST(Sequence, OneFrameWaitsResumeOnEachNextFrame) {
    Fixture f;
    const auto began = f.run.engine().time().frameCount();
    f.runner->startSequence(f.runner->frameByFrame(3));
    // Two steps more than the sequence needs, so an extra entry after its end would be seen.
    f.run.step(5);
    EXPECT_THAT(f.runner->frames, ElementsAre(began, began + 1, began + 2));
}

TEST(Sequence, SequencesAndDelayedCallsDieWithTheirObject) {
    Fixture f;
    f.runner->startSequence(f.runner->waitThenMark(0.1));
    f.runner->callAfter<&Runner::mark>(0.1);
    f.run.world().destroy(&f.runner->object());
    f.run.step(30);
    // Read through the fixture, because the runner and its references went with the destroyed
    // object.
    EXPECT_THAT(f.steps, ElementsAre("start"));
}

TEST(Sequence, DelayedCallsFireOnceAfterTheirTimeAndCanBeCancelled) {
    Fixture f;
    f.runner->callAfter<&Runner::mark>(1.0);
    f.run.stepSeconds(0.95);
    EXPECT_TRUE(f.steps.empty());
    // Brings the total to 1.45 s, well past the 1 s delay, so a call that repeated on later frames
    // would show as a second entry.
    f.run.stepSeconds(0.5);
    EXPECT_THAT(f.steps, ElementsAre("called"));
    f.runner->callAfter<&Runner::mark>(0.2);
    f.runner->cancelCalls();
    f.run.stepSeconds(1.0);
    EXPECT_THAT(f.steps, ElementsAre("called"));
}

TEST(Sequence, ASequenceThatDeletesItsOwnObjectEndsThere) {
    struct SelfDelete : rt::Component {
        int* after = nullptr;
        rt::Sequence run() {
            co_await rt::wait(0.1);
            // The object that owns this sequence is destroyed while the sequence is still running,
            // so the coroutine has to last until it next suspends. The wait below is that point,
            // and the increment after it must not be reached.
            world().destroy(&object());
            co_await rt::nextFrame();
            // Counts in a variable of the test, which can still be read once the component is
            // gone.
            ++*after;
        }
    };
    int after = 0;
    TestRunner run;
    SelfDelete* c = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        c = &w.create("x").add<SelfDelete>();
        c->after = &after;
    });
    run.open("S");
    c->startSequence(c->run());
    run.step(20);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(run.world().find("x"), nullptr);
}

TEST(Sequence, AStallCountsAsAThirdOfASecondAtMost) {
    Fixture f;
    f.runner->startSequence(f.runner->waitThenMark(1.0));
    f.run.stepWith(5.0); // the process was suspended for five seconds
    EXPECT_EQ(f.steps.size(), 1u);
    f.run.stepWith(5.0);
    f.run.stepWith(5.0);
    EXPECT_EQ(f.steps.size(), 2u); // three capped frames make the second
}
