// A press and its release that a backend reports in one frame reach the game one frame apart, in
// the order they happened, with the position they had; frames with one edge pass untouched.
#include "TestWorld.h"
#include "runtime/Collider.h"
#include "runtime/PointerEdges.h"
#include "runtime/Widgets.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace testing_support;
using ::testing::ElementsAre;

namespace {

// A frame as the replay files write it: "D", "U", "H" in any mix, or "-", at x.
struct Frame {
    const char* flags;
    float x;
};

rt::FrameInput raw(Frame f) {
    const std::string s = f.flags;
    return {.pointerWentDown = s.find('D') != std::string::npos,
            .pointerWentUp = s.find('U') != std::string::npos,
            .pointerHeld = s.find('H') != std::string::npos,
            .pointerPosition = {f.x, 10.0f}};
}

std::string seen(const rt::FrameInput& in) {
    std::string s;
    s += in.pointerWentDown ? "D" : "";
    s += in.pointerWentUp ? "U" : "";
    s += in.pointerHeld ? "H" : "";
    return (s.empty() ? "-" : s) + "@" + std::to_string(static_cast<int>(in.pointerPosition.x));
}

// Notes each edge as a script that reads "went down, else went up" sees it.
class EdgeReader : public rt::Component {
public:
    explicit EdgeReader(std::vector<std::string>& seen) : seen_(seen) {}

protected:
    void onFrame() override {
        const rt::Input& in = rt::engine().input();
        if (in.pointerWentDown()) {
            seen_.push_back("down");
        } else if (in.pointerWentUp()) {
            seen_.push_back("up");
        }
    }

private:
    std::vector<std::string>& seen_;
};

} // namespace

TEST(PointerEdges, OneEdgeAFrameInTheOrderTheyHappened) {
    struct Case {
        const char* what;
        std::vector<Frame> backend;
        std::vector<std::string> game;
    };
    const Case cases[] = {
        {"single edges pass untouched",
         {{"DH", 1}, {"H", 2}, {"U", 3}, {"-", 4}},
         {"DH@1", "H@2", "U@3", "-@4"}},
        {"a tap in one frame: the release follows where it was",
         {{"DU", 1}, {"-", 2}, {"-", 2}},
         {"DH@1", "U@1", "-@2"}},
        {"held on both sides: the release came first, where the finger was, then a new press",
         {{"DH", 1}, {"H", 1}, {"DUH", 2}, {"H", 3}, {"U", 3}},
         {"DH@1", "H@1", "U@1", "DH@2", "U@3"}},
        {"a tap, then a press in the next frame",
         {{"DU", 1}, {"DH", 2}, {"H", 3}, {"U", 3}},
         {"DH@1", "U@1", "DH@2", "U@3"}},
        {"held before, free after: release, press, release",
         {{"DH", 1}, {"DU", 2}, {"-", 2}, {"-", 2}},
         {"DH@1", "U@1", "DH@2", "U@2"}},
        {"free before, held after: press, release, press",
         {{"DUH", 1}, {"H", 1}, {"H", 2}, {"U", 2}},
         {"DH@1", "U@1", "DH@1", "U@2"}},
        // Split frames back to back: each starts from the held state the one before left, so
        // presses and releases still alternate.
        {"two frames that lift and touch again, then a hold and a lift",
         {{"DUH", 1}, {"DUH", 2}, {"H", 3}, {"H", 4}, {"H", 5}, {"U", 6}, {"-", 7}, {"-", 8}},
         {"DH@1", "U@1", "DH@1", "U@1", "DH@2", "U@6", "-@7", "-@8"}},
    };
    for (const Case& c : cases) {
        rt::PointerEdges edges;
        std::vector<std::string> game;
        for (const Frame& f : c.backend) {
            game.push_back(seen(edges.next(raw(f))));
        }
        EXPECT_EQ(game, c.game) << c.what;
        EXPECT_FALSE(edges.carrying()) << c.what;
    }
}

TEST(PointerEdges, FrameDurationsAndTheBackKeyAreNeverDelayed) {
    rt::PointerEdges edges;
    rt::FrameInput tap = raw({"DU", 1});
    tap.seconds = 0.1;
    tap.backKeyWentDown = true;
    rt::FrameInput after = raw({"-", 1});
    after.seconds = 0.2;
    const rt::FrameInput first = edges.next(tap);
    const rt::FrameInput second = edges.next(after);
    EXPECT_EQ(first.seconds, 0.1);
    EXPECT_TRUE(first.backKeyWentDown);
    EXPECT_EQ(second.seconds, 0.2);
    EXPECT_FALSE(second.backKeyWentDown);
    EXPECT_TRUE(second.pointerWentUp);
}

TEST(PointerEdges, ATapInEveryFrameNeverBreaksTheAlternation) {
    // More waiting edges than it keeps: whole taps are dropped, and the game still sees press,
    // release, press, ... and ends released.
    rt::PointerEdges edges;
    std::string order;
    for (int frame = 0; frame < 60; ++frame) {
        const rt::FrameInput in = edges.next(raw({frame < 30 ? "DU" : "-", 1}));
        ASSERT_FALSE(in.pointerWentDown && in.pointerWentUp) << frame;
        order += in.pointerWentDown ? "D" : in.pointerWentUp ? "U" : "";
    }
    EXPECT_FALSE(edges.carrying());
    ASSERT_EQ(order.size() % 2, 0u);
    EXPECT_GE(order.size(), 30u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], i % 2 == 0 ? 'D' : 'U') << i;
    }
}

TEST(Input, ATapWithinOneFrameReachesEveryReaderPressFirst) {
    Journal j; // outlives the runner: destroy hooks write to it
    std::vector<std::string> script;
    int clicks = 0;
    TestRunner run;
    run.world().registerScene("S", [&](rt::World& w) {
        auto& box = w.create("box");
        box.add<rt::BoxCollider2D>(rt::Vec2{1.0f, 1.0f});
        box.add<Recorder>(j, "box");
        w.create("reader").add<EdgeReader>(script);
        auto& canvas = w.create("Canvas");
        canvas.add<rt::Canvas>();
        auto& b = w.create("button", &canvas);
        auto& rect = b.add<rt::WidgetRect>();
        rect.size = {100.0f, 100.0f}; // centred on the canvas, over the box
        b.add<rt::Button>().onClick = rt::Callback::fn([&] { ++clicks; });
    });
    run.open("S");
    run.step();
    j.clear();

    run.pressWorld({0.0f, 0.0f});
    run.release();
    run.step();
    EXPECT_THAT(only(j, "press"), ElementsAre("box.press"));
    EXPECT_TRUE(only(j, "release").empty());
    EXPECT_THAT(script, ElementsAre("down"));
    EXPECT_EQ(clicks, 0);
    run.step();
    EXPECT_THAT(only(j, "release"), ElementsAre("box.release"));
    EXPECT_THAT(script, ElementsAre("down", "up"));
    EXPECT_EQ(clicks, 1);
}
