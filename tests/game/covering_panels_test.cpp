// The play's panels cover the board: a chain drawn under the tutorial, pause, win or lose panel,
// or begun before the panel came up and released under it, leaves the board and score as they
// were.
#include "ChainPlay.h"
#include "session/Context.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace {

enum class Panel { Tutorial, Pause, Win, Lose };

// Brings the panel up the way the play does.
void show(ChainPlay& play, Panel panel) {
    Timer& timer = *game::context().parts.timer;
    switch (panel) {
    case Panel::Tutorial:
        // As a first play opens: the tutorial up, the countdown waiting.
        game::play().setTicking(false);
        timer.TutorialUI->setActive(true);
        break;
    case Panel::Pause:
        timer.Pause();
        break;
    case Panel::Win:
    case Panel::Lose:
        game::play().setScore(panel == Panel::Win ? game::play().target() : 0);
        game::play().setSecondsLeft(0.01f);
        play.run.step(2);
        ASSERT_EQ(game::play().state(),
                  panel == Panel::Win ? PlaySession::kWon : PlaySession::kLost);
        break;
    }
    play.run.step();
}

using Board = std::array<std::array<rt::SceneObject*, 7>, 7>;

Board cells(ChainPlay& play) {
    Board b{};
    for (int x = 0; x < 7; ++x) {
        for (int y = 0; y < 7; ++y) {
            b[x][y] = play.at({x, y});
        }
    }
    return b;
}

} // namespace

TEST(CoveringPanels, AChainUnderAShownPanelChangesNeitherBoardNorScore) {
    struct Case {
        Panel panel;
        // Pressed and joined two fruits before the panel came up; the rest is drawn under it.
        bool begunBefore;
    };
    const Case cases[] = {
        {Panel::Tutorial, false}, {Panel::Pause, false}, {Panel::Win, false},
        {Panel::Lose, false},     {Panel::Pause, true},  {Panel::Lose, true},
    };
    const std::vector<Cell> chain = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "panel " << static_cast<int>(c.panel)
                                          << (c.begunBefore ? " begun before" : ""));
        ChainPlay play;
        play.setBoard(boardOfOneKind(2));
        std::size_t first = 0;
        if (c.begunBefore) {
            play.press(chain[0]);
            play.moveTo(chain[1]);
            ASSERT_EQ(play.chainCells().size(), 2u);
            first = 2;
        }
        show(play, c.panel);
        const Board before = cells(play);
        const int score = play.score();

        if (!c.begunBefore) {
            play.press(chain[0]);
            first = 1;
        }
        for (std::size_t i = first; i < chain.size(); ++i) {
            play.moveTo(chain[i]);
        }
        // The panel takes the drag too: nothing joins the chain under it. A result lets a chain
        // being drawn go as it is decided.
        const bool result = c.panel == Panel::Win || c.panel == Panel::Lose;
        EXPECT_EQ(play.chainCells().size(), c.begunBefore && !result ? 2u : 0u);
        play.release();
        play.run.stepSeconds(2.0);

        EXPECT_FALSE(game::play().boardLocked());
        EXPECT_TRUE(play.controller().chainFruits.empty());
        EXPECT_TRUE(play.controller().chainLines.empty());
        EXPECT_TRUE(cells(play) == before) << "the board changed under the panel";
        for (const Cell& cell : chain) {
            EXPECT_EQ(play.at(cell)->tag(), "fruit") << cell.x << "," << cell.y;
        }
        EXPECT_EQ(play.score(), score);
    }
}
