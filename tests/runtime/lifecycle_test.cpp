// Creation order, first frames, activation, deletion and scene loads.
#include "TestWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace testing_support;
using ::testing::ElementsAre;

namespace {

// Reads a value another component sets when created; it must already be there on the first frame.
struct Shared {
    static inline int countdown = 0;
};
class Writer : public rt::Component {
protected:
    void onCreate() override { Shared::countdown = 122; }
};
class Reader : public rt::Component {
public:
    // Starts at a value the writer never sets, so a first frame that did not run differs from one
    // that ran too early and read 0.
    int seen = -1;

protected:
    void onFirstFrame() override { seen = Shared::countdown; }
};

struct Single : rt::Component {
    static inline Single* instance = nullptr;
    void onCreate() override {
        // The first copy claims the shared pointer and asks to survive scene loads. A later copy
        // finds the pointer taken and destroys its own object, leaving the first untouched.
        if (!instance) {
            instance = this;
            world().keepOnLoad(&object());
        } else if (instance != this) {
            world().destroy(&object());
        }
    }
};

} // namespace

TEST(Lifecycle, EveryComponentOfASceneIsCreatedBeforeAnyFirstFrame) {
    Journal j; // outlives the runner: destroy hooks write to it
    TestRunner run;
    Reader* reader = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        // The reader comes first in scene order and still sees the writer's value.
        reader = &w.create("reader").add<Reader>();
        w.create("a").add<Recorder>(j, "a");
        w.create("b").add<Recorder>(j, "b");
        w.create("writer").add<Writer>();
    });
    run.open("S");
    // No frame has run yet. Opening a scene creates and enables its objects one by one in scene
    // order, and calls the opened hooks only once all of them exist.
    EXPECT_THAT(
        j, ElementsAre("a.create", "a.enable", "b.create", "b.enable", "a.opened", "b.opened"));
    run.step();
    EXPECT_EQ(reader->seen, 122);
    // First frames are a pass of their own: both objects get theirs before either gets a normal
    // frame.
    EXPECT_THAT(j, ElementsAre("a.create", "a.enable", "b.create", "b.enable", "a.opened",
                               "b.opened", "a.first", "b.first", "a.frame", "b.frame"));
}

TEST(Lifecycle, ObjectsMadeDuringAFrameAreCreatedAtOnceAndStartNextFrame) {
    Journal j; // outlives the runner: destroy hooks write to it
    TestRunner run;
    // The object is named spawned but its recorder writes as t, so the plain "spawned" entry in
    // the journal can only come from the spawner.
    rt::Template tmpl{.name = "spawned",
                      .build = [&](rt::SceneObject& o) { o.add<Recorder>(j, "t"); }};
    struct Spawner : rt::Component {
        const rt::Template* t = nullptr;
        Journal* j = nullptr;
        bool done = false;
        void onFrame() override {
            // Spawns once only; without the flag the second step would add another object's
            // entries to the journal.
            if (!done) {
                done = true;
                world().instantiate(*t);
                // Written after instantiate returns, so t.create and t.enable standing before it
                // show that both hooks ran inside that call.
                j->push_back("spawned");
            }
        }
    };
    run.world().registerScene("S", [&](rt::World& w) {
        auto& s = w.create("spawner").add<Spawner>();
        s.t = &tmpl;
        s.j = &j;
    });
    run.open("S");
    run.step();
    // The new object gets neither a first frame nor a normal frame in the step that made it.
    EXPECT_THAT(j, ElementsAre("t.create", "t.enable", "spawned"));
    run.step();
    EXPECT_THAT(j, ElementsAre("t.create", "t.enable", "spawned", "t.first", "t.frame"));
}

TEST(Lifecycle, InactiveObjectsAreCreatedWhenFirstActivatedAndChildrenInheritTheFlag) {
    Journal j; // outlives the runner: destroy hooks write to it
    TestRunner run;
    rt::SceneObject* panel = nullptr;
    rt::SceneObject* child = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        panel = &w.create("panel");
        child = &w.create("star", panel);
        child->add<Recorder>(j, "star");
        // The panel is switched off while the scene is still being built, before creation hooks
        // run, so the star's component is not created at all when the scene opens.
        panel->setActive(false);
    });
    run.open("S");
    run.step(3);
    EXPECT_TRUE(j.empty());
    // The child's own flag stays on; it counts as inactive only because its parent is.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    panel->setActive(true);
    // Checked without a step in between: activation runs the delayed create hook and the enable
    // hook before setActive returns.
    EXPECT_THAT(j, ElementsAre("star.create", "star.enable"));
    run.step();
    // Off and on again within one frame. Both changes are reported and not merged away, yet the
    // component is not created or given a first frame again.
    panel->setActive(false);
    panel->setActive(true);
    run.step();
    // Created and first-framed once; enable/disable follow every change.
    EXPECT_THAT(j, ElementsAre("star.create", "star.enable", "star.first", "star.frame",
                               "star.disable", "star.enable", "star.frame"));
}

TEST(Lifecycle, DisabledComponentsGetNoFramesAndFindSkipsInactiveObjects) {
    Journal j; // outlives the runner: destroy hooks write to it
    TestRunner run;
    Recorder* r = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        r = &w.create("r").add<Recorder>(j, "r");
        // The inactive object comes first under the shared name, so a search that took the first
        // match by name would return the wrong one.
        w.create("Screen").setActive(false);
        w.create("Screen");
    });
    run.open("S");
    run.step();
    r->setEnabled(false);
    run.step(2);
    // The single frame is from the step before the component was disabled; the two steps after it
    // add none.
    EXPECT_EQ(r->frames, 1);
    rt::SceneObject* found = run.world().find("Screen");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->activeInHierarchy());
    EXPECT_EQ(run.world().find("nothing"), nullptr);
}

TEST(Lifecycle, DeletingDeactivatesAtOnceAndFreesAfterTheFrame) {
    Journal j; // outlives the runner: destroy hooks write to it
    TestRunner run;
    rt::SceneObject* parent = nullptr;
    run.world().registerScene("S", [&](rt::World& w) {
        parent = &w.create("parent");
        parent->add<Recorder>(j, "parent");
        w.create("child", parent).add<Recorder>(j, "child");
    });
    run.open("S");
    run.step();
    j.clear();
    // The references are taken while the objects are alive. They turn false once the objects are
    // freed, whereas the plain pointers must not be used after that.
    rt::ObjectRef parentRef = parent->ref();
    rt::ObjectRef childRef = parent->child(0)->ref();
    run.world().destroy(parent);
    EXPECT_FALSE(parent->activeInHierarchy());
    EXPECT_TRUE(parentRef); // still readable until the end of the frame
    // Deleting a parent takes its children with it: both are disabled inside the destroy call,
    // parent first, while their destroy hooks wait for the end of the frame.
    EXPECT_THAT(j, ElementsAre("parent.disable", "child.disable"));
    run.step();
    EXPECT_THAT(j,
                ElementsAre("parent.disable", "child.disable", "parent.destroy", "child.destroy"));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
}

TEST(Lifecycle, DeleteAfterADelayWaitsForGameTime) {
    TestRunner run;
    rt::SceneObject* effect = nullptr;
    run.world().registerScene("S", [&](rt::World& w) { effect = &w.create("blast"); });
    run.open("S");
    rt::ObjectRef ref = effect->ref();
    // The delay counts game time, so 0.45 seconds of steps leave the object alive and active, and
    // the next 0.05 bring it to the full 0.5. The last check uses the reference because the object
    // itself is gone by then.
    run.world().destroy(effect, 0.5);
    run.stepSeconds(0.45);
    EXPECT_TRUE(ref);
    EXPECT_TRUE(effect->activeInHierarchy());
    run.stepSeconds(0.05);
    EXPECT_FALSE(ref);
}

TEST(Lifecycle, SceneLoadsKeepSurvivorsAndDestroyTheRest) {
    Journal j; // outlives the runner: destroy hooks write to it
    TestRunner run;
    run.world().registerScene("First", [&](rt::World& w) {
        auto& keeper = w.create("keeper");
        keeper.add<Recorder>(j, "keeper");
        // Only the child is marked, yet the keeper above it survives the load as well, so keeping
        // an object keeps the hierarchy it belongs to.
        w.keepOnLoad(&w.create("kept child", &keeper));
        w.create("local").add<Recorder>(j, "local");
    });
    run.world().registerScene("Second",
                              [&](rt::World& w) { w.create("new").add<Recorder>(j, "new"); });
    run.open("First");
    run.step();
    j.clear();

    run.world().openScene("Second");
    EXPECT_TRUE(j.empty()); // nothing happens before the frame ends
    // The load happens within this step: unkept objects are destroyed and the new scene is
    // created. The opened hook then runs for survivors as well as for new objects, which is how a
    // kept script learns of the change.
    run.step();
    EXPECT_THAT(only(j, ".destroy"), ElementsAre("local.destroy"));
    EXPECT_THAT(only(j, ".create"), ElementsAre("new.create"));
    EXPECT_THAT(only(j, ".opened"), ElementsAre("keeper.opened", "new.opened"));
    EXPECT_NE(run.world().find("keeper"), nullptr);
    EXPECT_NE(run.world().find("new"), nullptr);
    EXPECT_EQ(run.world().find("local"), nullptr);
    EXPECT_EQ(run.world().sceneName(), "Second");

    rt::LogCapture log;
    // A scene name that was never registered leaves the current scene in place and logs the name.
    run.world().openScene("Nowhere");
    run.step();
    EXPECT_EQ(run.world().sceneName(), "Second");
    EXPECT_TRUE(log.contains("Nowhere"));
}

TEST(Lifecycle, ASingleInstanceScriptRemovesItsLaterCopies) {
    // The survive-load rule the game's persistent scripts follow, built from the runtime's parts.
    TestRunner run;
    run.world().registerScene("S", [](rt::World& w) { w.create("Sound").add<Single>(); });
    run.open("S");
    run.step();
    Single* first = Single::instance;
    // Opening the same scene again runs its builder a second time and makes another Sound beside
    // the kept one. The two steps leave time for the load and for the extra copy to be freed
    // before the count.
    run.world().openScene("S");
    run.step(2);
    int count = 0;
    run.world().forEachObject([&](rt::SceneObject& o) { count += o.name() == "Sound"; });
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Single::instance, first);
}

TEST(Lifecycle, AWorldEndingMidFrameFreesObjectsDeletedInThatFrameOnce) {
    Journal j;
    {
        TestRunner run;
        run.world().registerScene("S", [&](rt::World& w) {
            w.create("copy").add<Recorder>(j, "copy");
            w.create("kept").add<Recorder>(j, "kept");
        });
        run.open("S");
        // The object is waiting to be freed when the block ends and the world goes with it, so it
        // could be reached both as a pending deletion and as one of the world's objects.
        run.world().destroy(run.world().find("copy")); // no frame ends before the world does
    }
    // The order of teardown does not matter here, but the number does: a second destroy of the
    // same object would add an entry and fail the match.
    EXPECT_THAT(only(j, ".destroy"),
                ::testing::UnorderedElementsAre("copy.destroy", "kept.destroy"));
}
