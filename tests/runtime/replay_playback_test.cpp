// A headless run recorded to a file plays back to the same game: the same frames, durations,
// input, screen sizes, focus losses and random numbers reach the scripts, and the game time
// comes out bit for bit the same.
#include "TempDir.h"
#include "TestWorld.h"
#include "runtime/Replay.h"
#include "runtime/ReplayRecorder.h"

#include <bit>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace rt {
namespace {

// What a script saw in one frame, numbers as bit patterns so that equal means identical.
struct Seen {
    std::uint64_t frame;
    // Kept as bits because the defaulted == would otherwise treat 0.0 and -0.0 as equal, and a NaN
    // as different from itself.
    std::uint64_t delta;
    bool down, up, held, back;
    std::uint32_t x, y;
    int width, height;
    // Focus losses so far, not a flag for this frame. A loss delivered one frame early or late
    // therefore makes two runs differ, even when their totals agree.
    int backgrounds;
    std::uint32_t random;

    friend bool operator==(const Seen&, const Seen&) = default;
};

class Probe : public Component {
public:
    std::vector<Seen> seen;
    int backgrounds = 0;

protected:
    void onFrame() override {
        Engine& e = engine();
        const Input& in = e.input();
        // The values must follow the order of the fields in Seen. Drawing a random number moves
        // the generator on, so each frame takes exactly one: an extra or missing draw in playback
        // would shift the numbers of the frames after it.
        seen.push_back({e.time().frameCount(),
                        std::bit_cast<std::uint64_t>(e.time().deltaSeconds()), in.pointerWentDown(),
                        in.pointerWentUp(), in.pointerHeld(), in.backKeyWentDown(),
                        std::bit_cast<std::uint32_t>(in.pointerPosition().x),
                        std::bit_cast<std::uint32_t>(in.pointerPosition().y), e.screen().width(),
                        e.screen().height(), backgrounds, e.random().next()});
    }
    void onBackground() override { ++backgrounds; }
};

// The scene builder keeps a pointer to this object, so a ProbeRun has to stay where it was
// constructed; a copy or a move would leave the builder writing to the old address.
struct ProbeRun {
    testing_support::TestRunner runner;
    Probe* probe = nullptr;

    explicit ProbeRun(HeadlessOptions o) : runner(o) {
        runner.world().registerScene("Probe",
                                     [this](World& w) { probe = &w.create("probe").add<Probe>(); });
        // Opening runs the builder, which sets probe, so the pointer can be used as soon as the
        // constructor returns.
        runner.open("Probe");
    }
};

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ReplayPlayback, ARecordedRunPlaysBackIdentically) {
    testing_support::TempDir dir("replay-playback");
    const ReplayHeader header{
        .seed = 99, .level = 3, .firstTimeFlag = 1, .screenWidth = 648, .screenHeight = 1152};
    ProbeRun recorded({.engine = {.seed = header.seed, .screenWidth = 648, .screenHeight = 1152}});
    {
        ReplayRecorder out(dir.file("run.replay"), header);
        // Recording starts before the first step, so the file and the probe cover the same frames;
        // the size check after reading relies on that.
        recorded.runner.record(&out);
        HeadlessRunner& r = recorded.runner;
        r.step(3);
        r.press({100.0f, 200.5f});
        r.stepWith(0.0171234);
        r.move({140.25f, 260.0f});
        r.stepWith(0.5); // a stall, capped by the engine
        r.release({150.0f, 270.0f});
        r.step();
        r.backKey();
        r.goToBackground();
        r.stepWith(1.0 / 30.0);
        r.engine().screen().setSize(720, 1280);
        // Press and release with no step between them: a tap shorter than a frame has to survive
        // the recording too.
        r.press({10.0f, 20.0f});
        r.release();
        r.step(2);
        // The runner outlives the recorder, so it is detached here before the block destroys the
        // object it points to.
        r.record(nullptr);
    }

    const std::optional<Replay> replay = readReplay(dir.file("run.replay"));
    ASSERT_TRUE(replay);
    EXPECT_EQ(replay->header, header);
    ASSERT_EQ(replay->frames.size(), recorded.probe->seen.size());

    // Seed and screen size come from the file and not from the constants above, so a header that
    // was read back wrongly would show up in the probe's random numbers or sizes.
    ProbeRun played({.engine = {.seed = replay->header.seed,
                                .screenWidth = replay->header.screenWidth,
                                .screenHeight = replay->header.screenHeight}});
    {
        // Recording the playback as well shows that nothing was lost on the way.
        ReplayRecorder again(dir.file("again.replay"), replay->header);
        played.runner.record(&again);
        EXPECT_EQ(played.runner.play(*replay), static_cast<long>(replay->frames.size()));
    }
    EXPECT_EQ(played.probe->seen, recorded.probe->seen);
    EXPECT_EQ(played.probe->backgrounds, 1);
    // The game time is a running sum of the frame durations, so a difference in the last bit of
    // one of them could carry through to here.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(played.runner.engine().time().time()),
              std::bit_cast<std::uint64_t>(recorded.runner.engine().time().time()));
    EXPECT_EQ(readBytes(dir.file("again.replay")), readBytes(dir.file("run.replay")));
}

TEST(ReplayPlayback, PlayStopsAtTheLimitOrWhenTheGameQuits) {
    Replay replay;
    replay.frames.resize(10);
    ProbeRun limited({});
    // The limit wins over the ten frames in the replay. The frame count equals the limit because
    // opening the scene counts no frame of its own.
    EXPECT_EQ(limited.runner.play(replay, 4), 4);
    EXPECT_EQ(limited.runner.engine().time().frameCount(), 4u);

    struct Quitter : Component {
        void onFrame() override {
            if (engine().time().frameCount() == 6) {
                engine().quit();
            }
        }
    };
    ProbeRun quitting({});
    quitting.runner.world().registerScene("Quits", [](World& w) { w.create("q").add<Quitter>(); });
    quitting.runner.open("Quits");
    // The frame in which the game quits is played and counted, hence 6 and not 5; the remaining
    // four are left unplayed.
    EXPECT_EQ(quitting.runner.play(replay), 6);
}

} // namespace
} // namespace rt
