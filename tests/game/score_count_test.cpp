// The HUD's score box counts to each new score on the frame clock instead of jumping, while the
// score itself is credited at once.
#include "ChainPlay.h"
#include "effects/EffectSpawner.h"
#include "hud/ScoreCount.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using testing_support::boardOfOneKind;
using testing_support::ChainPlay;
using testing_support::TestRunner;

TEST(ScoreCount, EasesFromTheOldScoreToTheNewOneAndNeverPastIt) {
    struct Case {
        std::int32_t from, to;
    };
    for (const Case c : {Case{0, 80}, Case{500, 490}, Case{120, 121}, Case{7, 7}}) {
        EXPECT_EQ(ScoreCount::between(c.from, c.to, -0.5f), c.from);
        EXPECT_EQ(ScoreCount::between(c.from, c.to, 0.0f), c.from);
        EXPECT_EQ(ScoreCount::between(c.from, c.to, 1.0f), c.to);
        EXPECT_EQ(ScoreCount::between(c.from, c.to, 1.5f), c.to);
        std::int32_t last = c.from;
        for (int i = 0; i <= 100; ++i) {
            const std::int32_t v = ScoreCount::between(c.from, c.to, i / 100.0f);
            // Each step moves towards the new score, and none goes beyond it.
            EXPECT_LE(std::abs(c.to - v), std::abs(c.to - last)) << c.from << "->" << c.to;
            EXPECT_LE(std::abs(v - c.from), std::abs(c.to - c.from)) << c.from << "->" << c.to;
            last = v;
        }
    }
    // Eased out: past halfway at half time, so the box is seen moving at once.
    EXPECT_GT(ScoreCount::between(0, 80, 0.5f), 40);
    EXPECT_LT(ScoreCount::between(0, 80, 0.5f), 80);
}

TEST(ScoreCount, TheBoxCountsUpToAChainsPointsWhileTheScoreIsCreditedAtOnce) {
    ChainPlay play;
    play.setBoard(boardOfOneKind(4));
    ScoreCount& count = *game::context().parts.effects->ScoreCounter;
    const rt::Text& box = *game::context().parts.effects->ScoreText;
    ASSERT_EQ(box.text(), "0");
    play.drag({{0, 0}, {1, 0}, {2, 0}, {3, 0}});

    // The points are credited as the fruits go, before the box moves.
    int frames = 0;
    while (!count.counting() && frames++ < 120) {
        play.run.step();
    }
    ASSERT_TRUE(count.counting());
    const std::int32_t score = play.score();
    ASSERT_EQ(score, 80);
    // The first step shows in the frame the box is asked to show the score.
    EXPECT_GT(count.shown(), 0);

    const double start = play.run.engine().time().time() - play.run.stepSeconds();
    auto since = [&] { return play.run.engine().time().time() - start; };
    bool sawMidway = false;
    while (since() < ScoreCount::COUNT_TIME - 1e-3) {
        EXPECT_EQ(box.text(), std::to_string(count.shown()));
        EXPECT_LE(count.shown(), score);
        if (since() > 0.18 && since() < 0.22) {
            EXPECT_GT(count.shown(), 0);
            EXPECT_LT(count.shown(), score);
            sawMidway = true;
        }
        EXPECT_EQ(play.score(), score);
        play.run.step();
    }
    EXPECT_TRUE(sawMidway);
    EXPECT_EQ(box.text(), "80");
    EXPECT_FALSE(count.counting());
    play.run.stepSeconds(1.0);
    EXPECT_EQ(box.text(), "80");
}

TEST(ScoreCount, ACreditMidCountCarriesOnFromTheNumberShown) {
    TestRunner run;
    ScoreCount* count = nullptr;
    run.world().registerScene("Hud", [&](rt::World& w) {
        auto& o = w.create("Score");
        count = &o.add<ScoreCount>();
        count->Label = &o.add<rt::Text>();
    });
    run.open("Hud");
    run.step();
    count->countTo(100);
    EXPECT_EQ(count->Label->text(), "100"); // the first score is shown at once

    count->countTo(200);
    run.stepSeconds(0.2);
    const std::int32_t midway = count->shown();
    ASSERT_GT(midway, 100);
    ASSERT_LT(midway, 200);

    // A new credit: no jump back to the old score, none ahead to the new one.
    count->countTo(450);
    EXPECT_GE(count->shown(), midway);
    EXPECT_LT(count->shown(), 450);
    std::int32_t last = count->shown();
    int frames = 1; // the re-credit's own frame took the first step
    for (; count->counting() && frames < 60; ++frames) {
        run.step();
        EXPECT_GE(count->shown(), last);
        EXPECT_LE(count->shown(), 450);
        last = count->shown();
    }
    // A whole count from the re-credit (24 frames of 1/60 s), not what was left of the first.
    EXPECT_NEAR(frames, 24, 1);
    EXPECT_EQ(count->shown(), 450);
    EXPECT_EQ(count->Label->text(), "450");

    // A credit that lowers the score counts down the same way.
    count->countTo(440);
    run.stepSeconds(ScoreCount::COUNT_TIME);
    EXPECT_EQ(count->Label->text(), "440");
}

} // namespace
