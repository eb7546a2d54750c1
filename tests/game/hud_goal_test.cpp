// The HUD's goal: the bar that fills toward the target and the star scores, its marks, and the
// seconds left beside the time bar.
#include "ChainPlay.h"
#include "TestWorld.h"
#include "hud/GoalBar.h"
#include "hud/SecondsLeft.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ChainPlay;

TEST(GoalBar, EachMarkStandsForTheScoreThatEarnsItsStars) {
    testing_support::TestRunner run; // the engine whose play holds the target
    for (const std::int32_t target : {0, 400, 1500, 20000}) {
        // The stars are counted against the play's target.
        game::play().setTarget(target);
        const auto marks = GoalBar::markScores(target);
        for (std::size_t i = 0; i < marks.size(); ++i) {
            EXPECT_FLOAT_EQ(GoalBar::fraction(marks[i], target), GoalBar::MARK_AT[i]) << target;
            if (i > 0) {
                // One point short of a mark earns a star fewer.
                EXPECT_EQ(Timer::getStar(marks[i]), static_cast<std::int32_t>(i + 1)) << target;
                EXPECT_EQ(Timer::getStar(marks[i] - 1), static_cast<std::int32_t>(i)) << target;
                EXPECT_LT(GoalBar::fraction(marks[i] - 1, target), GoalBar::MARK_AT[i]);
            }
        }
        EXPECT_FLOAT_EQ(GoalBar::fraction(marks[2] + 5000, target), 1.0f);
    }
    EXPECT_FLOAT_EQ(GoalBar::fraction(0, 1500), 0.0f);
    EXPECT_FLOAT_EQ(GoalBar::fraction(750, 1500), GoalBar::MARK_AT[0] * 0.5f);
}

// Finds the bar by its object name and keeps plain pointers into the play's world, so it must not
// be used after that ChainPlay is gone.
struct Hud {
    explicit Hud(ChainPlay& play) {
        rt::SceneObject* frame = play.run.world().find("GoalBar");
        bar = frame->get<GoalBar>();
        fill = bar->Fill;
    }
    // Where the fill ends, in the bar's pixels.
    float fillEnd() const {
        // The position is taken as the middle of the rectangle, so half the width leads to the
        // left edge. A fill 200 wide centred on 0 and a quarter full ends at -100 + 50 = -50.
        const float left = fill->object().transform().localPosition().x -
                           fill->object().get<rt::WidgetRect>()->size.x * 0.5f;
        return left + fill->object().get<rt::WidgetRect>()->size.x * fill->fillAmount();
    }
    float markX(std::size_t i) const {
        return bar->Marks[i]->object().transform().localPosition().x;
    }
    bool reached(std::size_t i) const { return GoalBar::reached(*bar->Marks[i]); }

    GoalBar* bar = nullptr;
    rt::Image* fill = nullptr;
};

TEST(GoalBar, FillsToEachMarkAsItsScoreIsReachedAndTurnsItGold) {
    ChainPlay play;
    Hud hud(play);
    EXPECT_FLOAT_EQ(hud.fill->fillAmount(), 0.0f);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(hud.reached(i));
    }
    const auto marks = GoalBar::markScores(game::play().target());
    for (std::size_t i = 0; i < marks.size(); ++i) {
        game::play().setScore(marks[i] - 1);
        play.run.step();
        EXPECT_FALSE(hud.reached(i)) << i;
        game::play().setScore(marks[i]);
        play.run.step();
        EXPECT_TRUE(hud.reached(i)) << i;
        // The fill eases up to the score within a second.
        play.run.stepSeconds(1.0);
        EXPECT_NEAR(hud.fillEnd(), hud.markX(i), 0.5f) << i;
    }
}

TEST(SecondsLeft, ShowsTheWholeSecondsLeftRoundedUp) {
    struct Case {
        float time;
        std::int32_t shown;
    };
    for (const Case c :
         {Case{61.0f, 61}, Case{60.2f, 61}, Case{0.01f, 1}, Case{0.0f, 0}, Case{-0.5f, 0}}) {
        EXPECT_EQ(SecondsLeft::shownSeconds(c.time), c.shown) << c.time;
    }
    ChainPlay play;
    rt::Text* label = play.run.world().find("SecondsLeft")->findChild("Value")->get<rt::Text>();
    play.run.step();
    EXPECT_EQ(label->text(), std::to_string(SecondsLeft::shownSeconds(game::play().secondsLeft())));
    const std::string before = label->text();
    play.run.stepSeconds(1.0);
    EXPECT_EQ(std::stoi(label->text()), std::stoi(before) - 1);
}

} // namespace
