// The win panel: the score, target and best-score texts, the record's stars one by one, and the
// celebration and bear when the panel's entrance ends — in a small scene whose level timer wins.
#include "TestWorld.h"
#include "panels/WinUI.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/Engine.h"
#include "scenes/Clips.h"
#include "scenes/WinPanel.h"
#include "session/Context.h"
#include "settings/Settings.h"

#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace testing_support;

namespace {

// The play scene's win panel as far as its scripts see it, and a timer about to run out.
class WinScreenTest : public ::testing::Test {
protected:
    TestRunner run;
    rt::SceneObject* panel = nullptr;
    rt::SceneObject* card = nullptr;
    std::array<rt::SceneObject*, 3> stars{};
    std::array<rt::Text*, 3> values{}; // score, target, best
    rt::SceneObject* celebration = nullptr;
    rt::SceneObject* bear = nullptr;
    rt::SceneObject* row = nullptr;
    rt::SceneObject* next = nullptr;
    rt::SceneObject* complete = nullptr;
    rt::Text* totalStars = nullptr;
    double openedAt = 0.0; // game time of the frame the timer showed the panel

    WinScreenTest() {
        run.engine().prefs().setInt("FT", 1);
        LevelRecords::defaultMap();
        run.world().registerScene("Win", [this](rt::World& w) { build(w); });
    }

    void build(rt::World& w) {
        auto& canvas = w.create("Canvas");
        canvas.add<rt::Canvas>();
        panel = &w.create("WinPanel", &canvas);
        panel->add<rt::WidgetRect>().fill = true;
        card = &w.create("Card", panel);
        card->add<rt::WidgetRect>().size = {600.0f, 750.0f};
        card->add<rt::Image>();
        celebration = &w.create("Celebration", card);
        celebration->add<rt::Image>();
        celebration->setActive(false);
        for (auto*& s : stars) {
            w.create("StarSlot", card).add<rt::Image>();
            s = &w.create("Star", card);
            s->add<rt::Image>();
            s->add<rt::Animation>().addClip(clips::starPop());
            s->setActive(false);
        }
        for (auto*& v : values) {
            v = &w.create("Value", card).add<rt::Text>();
            v->setText("0");
        }
        row = &w.create("Buttons", card);
        row->add<rt::WidgetRect>();
        next = &w.create("next", row);
        next->add<rt::Button>();
        complete = &w.create("GameComplete", card);
        totalStars = &w.create("TotalStars", complete).add<rt::Text>();
        complete->setActive(false);
        bear = &w.create("HappyBear", panel);
        bear->add<rt::Image>();
        bear->setActive(false);
        scenes::addWinScripts(*panel).ButtonRowShift = 75.0f;
        panel->setActive(false);
        w.create("Timer").add<Timer>().WinUI = panel;
    }

    // A play of `level` (target 1000) whose record had `stars` and `best`, ending on `score`.
    void win(int stars, int best, int score, int level = 3) {
        game::play().choose(std::make_shared<Player>(
            Player{.Level = level, .Stars = stars, .BestScore = best, .Target = 1000}));
        game::play().setTarget(1000);
        game::play().setScore(score);
        game::play().setSecondsLeft(0.05f);
        run.open("Win");
        for (int i = 0; i < 30 && !panel->activeInHierarchy(); ++i) {
            run.step();
        }
        ASSERT_TRUE(panel->activeInHierarchy());
        ASSERT_EQ(game::play().state(), PlaySession::kWon);
        openedAt = run.engine().time().time();
        // The panel's first frame fills it in.
        run.step();
    }

    int starsShown() const {
        int n = 0;
        for (const auto* s : stars) {
            n += s->activeSelf();
        }
        return n;
    }
};

} // namespace

TEST_F(WinScreenTest, TheTextsAndStarsAreTheRecordsAfterThisWin) {
    struct Case {
        const char* what;
        int stars, best, score;
        int shown;
        const char* bestText;
        int stored; // the record's stars after the win
    };
    const Case cases[] = {
        {"a first win with one star", 0, 0, 1200, 1, "1200", 1},
        {"one star after an earlier three", 3, 4500, 1200, 3, "4500", 3},
        {"a new best with two stars after one", 1, 1100, 3100, 2, "3100", 2},
        // A store edited by hand: the panel has three stars to show, no more.
        {"a record claiming seven stars", 7, 0, 1200, 3, "1200", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        win(c.stars, c.best, c.score);
        // Shown at once, without counting up.
        EXPECT_EQ(values[0]->text(), std::to_string(c.score));
        EXPECT_EQ(values[1]->text(), "1000");
        EXPECT_EQ(values[2]->text(), c.bestText);
        run.stepSeconds(3.0);
        EXPECT_EQ(starsShown(), c.shown);
        EXPECT_EQ(run.engine().prefs().getInt("Stars3"), c.stored);
    }
}

TEST_F(WinScreenTest, StarsComeAtTheirMomentsAndTheCelebrationWhenTheEntranceEnds) {
    win(3, 9000, 4200);
    std::array<double, 3> starAt{};
    double celebrationAt = 0.0;
    double bearAt = 0.0;
    for (int i = 0; i < 180; ++i) {
        run.step();
        const double t = run.engine().time().time() - openedAt;
        for (std::size_t s = 0; s < stars.size(); ++s) {
            if (starAt[s] == 0.0 && stars[s]->activeSelf()) {
                starAt[s] = t;
                // Its pop plays from the moment it shows.
                EXPECT_TRUE(stars[s]->get<rt::Animation>()->isPlaying("StarPop")) << "star " << s;
            }
        }
        if (celebrationAt == 0.0 && celebration->activeSelf()) {
            celebrationAt = t;
            // The entrance has ended on this frame's event.
            EXPECT_FALSE(card->get<rt::Animation>()->enabled());
        }
        if (bearAt == 0.0 && bear->activeSelf()) {
            bearAt = t;
        }
    }
    // One frame after opening the panel's script starts; then 1.2 s, and 0.5 s per star.
    const double frame = run.stepSeconds();
    EXPECT_NEAR(starAt[0], 1.2, 2.5 * frame);
    EXPECT_NEAR(starAt[1], 1.7, 2.5 * frame);
    EXPECT_NEAR(starAt[2], 2.2, 2.5 * frame);
    EXPECT_NEAR(celebrationAt, 0.45, 1.5 * frame);
    EXPECT_EQ(bearAt, celebrationAt);
}

TEST_F(WinScreenTest, TheLastLevelsWinShowsTheGameCompleteWithEveryStarInsteadOfNext) {
    auto& prefs = run.engine().prefs();
    // 2 + 3 + 7 (counted as 3) stars before; the win of level 90 stores 2 more.
    prefs.setInt("Stars1", 2);
    prefs.setInt("Stars2", 3);
    prefs.setInt("Stars45", 7);
    struct Case {
        int level;
        int levels; // in the store
        bool last;
        const char* total;
    };
    const Case cases[] = {
        {89, 90, false, ""},
        {90, 90, true, "10 / 270"},
        // A level past a count edited down still has nothing after it.
        {90, 60, true, "8 / 180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        prefs.setInt("NumberOfLevel", c.levels);
        win(0, 0, 3100, c.level);
        EXPECT_EQ(next->activeSelf(), !c.last);
        EXPECT_EQ(complete->activeSelf(), c.last);
        EXPECT_FLOAT_EQ(row->transform().localPosition().x, c.last ? 75.0f : 0.0f);
        if (c.last) {
            EXPECT_EQ(totalStars->text(), c.total);
        }
        prefs.deleteKey("Stars" + std::to_string(c.level));
    }
}

// Under reduced motion the bear still comes, the bursting confetti does not.
TEST_F(WinScreenTest, ReducedMotionLeavesTheConfettiOut) {
    settings::setReducedMotion(true);
    win(3, 9000, 4200);
    run.stepSeconds(3.0);
    EXPECT_TRUE(bear->activeSelf());
    EXPECT_FALSE(celebration->activeSelf());
}
