// The lose panel says what the score was and how far short of the target it fell.
#include "ChainPlay.h"
#include "panels/LoseSummary.h"
#include "runtime/Widgets.h"
#include "session/Context.h"

#include <gtest/gtest.h>

namespace {

using testing_support::ChainPlay;

TEST(LoseSummary, TheLosePanelShowsTheScoreAndTheShortfall) {
    ChainPlay play;
    game::play().setScore(640);
    game::play().setSecondsLeft(0.05f);
    play.run.step(10);
    ASSERT_EQ(game::play().state(), PlaySession::kLost);
    rt::SceneObject* card = game::context().parts.timer->LoseUI->findChild("Card");
    EXPECT_EQ(card->findChild("Score")->get<rt::Text>()->text(), "Score 640");
    EXPECT_EQ(card->findChild("Short")->get<rt::Text>()->text(),
              std::to_string(game::play().target() - 640) + " short of the target " +
                  std::to_string(game::play().target()));
    // A score above the target never reaches this panel, but it would not read as negative.
    EXPECT_EQ(LoseSummary::shortLine(1200, 1000), "0 short of the target 1000");
}

} // namespace

namespace {

// The tutorial says what wins a play and how a chain's worth grows, beside the rules its
// picture draws.
TEST(TutorialRules, SayThatTheTargetMustBeReachedInTimeAndLongChainsPayMore) {
    ChainPlay play;
    rt::SceneObject* card = game::context().parts.timer->TutorialUI->findChild("Card");
    const std::string goal = card->findChild("Goal")->get<rt::Text>()->text();
    const std::string scoring = card->findChild("Scoring")->get<rt::Text>()->text();
    EXPECT_NE(goal.find("target"), std::string::npos);
    EXPECT_NE(goal.find("time"), std::string::npos);
    EXPECT_NE(scoring.find("Longer chains"), std::string::npos);
}

} // namespace
