// Effects, score pop-ups and the HUD texts of the play scene.
#include "TestWorld.h"
#include "effects/EffectSpawner.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "runtime/Engine.h"
#include "scenes/AssetNames.h"
#include "scenes/EffectTemplates.h"
#include "session/Context.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Fixture for the effect tests. SetUp fills the shared play session and context, then builds a
// small play scene holding a screen, a board, a fruit, a top bar, a HUD and one spawner wired to
// all of them. Tests call the spawner directly and then look at what it hung under the screen, the
// fruit or a parent of their own. The raw pointers are filled by the scene builder and point to
// objects of that scene, so they hold while the scene stays open.
class EffectsTest : public ::testing::Test {
protected:
    TestRunner run;
    EffectSpawner* spawner = nullptr;
    rt::SceneObject* screen = nullptr;
    rt::SceneObject* board = nullptr;
    rt::SceneObject* fruit = nullptr;
    rt::SceneObject* topBar = nullptr;
    scenes::EffectTemplateSet set;

    void SetUp() override {
        // The context outlives a single test, so the slot is cleared first. Finding the spawner in
        // it later then proves that this scene's spawner put itself there.
        game::context().parts.effects = nullptr;
        game::play().setScore(0);
        game::play().setTarget(1500);
        game::play().choose(std::make_shared<Player>(Player{.Level = 7}));
        game::play().setState(PlaySession::kPlaying);
        // The builder must be registered before the scene is opened by name. It captures the
        // fixture, because it fills the pointers the tests use.
        run.world().registerScene("PlayScene", [this](rt::World& w) {
            // Moved and scaled, so keeping world placement under it is visible.
            screen = &w.create("GameScreen");
            screen->transform().setLocalPosition({0.5f, -0.25f, 0.0f});
            screen->transform().setLocalScale({2.0f, 2.0f, 1.0f});
            // Under the screen's scale of 2 the board lands at world (-0.3, 0.35), since 0.5 - 0.8
            // = -0.3 and -0.25 + 0.6 = 0.35. The fruit below it then stands at world (0.9, 2.15),
            // well away from its local (0.6, 0.9), so mixing up local and world coordinates fails
            // a check.
            board = &w.create("Board", screen);
            board->transform().setLocalPosition({-0.4f, 0.3f, 0.0f});
            fruit = &w.create("Fruit", board);
            fruit->transform().setLocalPosition({0.6f, 0.9f, 0.0f});
            topBar = &w.create("TopBar");
            auto& hud = w.create("Hud");
            hud.add<rt::Canvas>();
            auto text = [&](const char* name) { return &w.create(name, &hud).add<rt::Text>(); };

            // The templates have to exist before the spawner's fields are filled from the set.
            set = scenes::addEffectTemplates(w);
            spawner = &w.create("EffectSpawner").add<EffectSpawner>();
            spawner->GameScreen = screen;
            spawner->EffectTemplates = set.effects;
            spawner->ScoreEffectTemplates = set.scores;
            spawner->number = set.digits;
            spawner->LevelText = text("Level");
            spawner->TargetScoreText = text("Target");
            spawner->ScoreText = text("Score");
            spawner->TopBar = &topBar->transform();
        });
        run.open("PlayScene");
        run.step();
    }

    // Relies on new children being appended, so the last child is the effect just spawned. Returns
    // null for a parent without children, which callers assert on.
    rt::SceneObject* lastChild(rt::SceneObject& parent) {
        return parent.childCount() ? parent.child(parent.childCount() - 1) : nullptr;
    }
    // A missing renderer and a renderer without a sprite both give an empty name, so a comparison
    // with a real picture name fails cleanly instead of crashing.
    static std::string spriteOf(const rt::SceneObject& o) {
        const auto* r = o.get<rt::SpriteRenderer>();
        return r && r->sprite() ? r->sprite()->name : "";
    }
};

void expectNear(rt::Vec3 actual, rt::Vec3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

} // namespace

TEST_F(EffectsTest, CreationTakesSpawnAndPlacesTheTopBarUnderTheTopEdge) {
    EXPECT_EQ(game::context().parts.effects, spawner);
    // Viewport (0.5, 0.975) on the 10-unit-tall view is 4.75 above the middle, at the camera.
    EXPECT_EQ(run.log().count("ScreenToViewportPoint pos (0.0, 4.8, -10.0)"), 1);
    // The bar has no parent, so local and world position agree. The tolerance of 1e-4 tells the
    // expected 4.8 apart from an unrounded 4.75, and z is 0 rather than the camera's -10.
    expectNear(topBar->transform().localPosition(), {0.0f, 4.8f, 0.0f}, "top bar");
}

TEST_F(EffectsTest, ScorePopupPicksItsTemplateAndSetsTensAndHundreds) {
    struct Case {
        int score;
        const char* base;
        std::vector<int> digits;
    };
    // The digits run from the highest place down and the ones are dropped: 470 shows 4 and 7,
    // while 60 shows just 6. Zero and negative scores get a base without digits.
    const std::vector<Case> cases = {
        {60, "score_base_tens", {6}},
        {100, "score_base_hundreds", {1, 0}},
        {470, "score_base_hundreds", {4, 7}},
        {0, "score_base_small", {}},
        {-5, "score_base_small", {}},
        // Beyond three places the pop-up shows its largest.
        {1230, "score_base_hundreds", {9, 9}},
    };
    const std::string shown = spawner->ScoreText->text();
    // Set after the text was read, so a ScoreSpawn that refreshed the text would write 20 there
    // and show up in the last check.
    game::play().setScore(20);
    for (const Case& c : cases) {
        const std::string what = "score " + std::to_string(c.score);
        spawner->ScoreSpawn(*fruit, c.score);
        // No frame runs inside this loop, so pop-ups of earlier cases are still around and the
        // newest has to be taken from the end.
        rt::SceneObject* popup = lastChild(*screen);
        ASSERT_NE(popup, nullptr) << what;
        rt::SceneObject* body = popup->findChild("body");
        ASSERT_NE(body, nullptr) << what;
        EXPECT_EQ(spriteOf(*body), c.base) << what;
        // Asserted rather than expected, because the loop below indexes the children by digit.
        ASSERT_EQ(body->childCount(), static_cast<int>(c.digits.size())) << what;
        for (std::size_t i = 0; i < c.digits.size(); ++i) {
            EXPECT_EQ(body->child(static_cast<int>(i))->get<rt::SpriteRenderer>()->sprite(),
                      set.digits[static_cast<std::size_t>(c.digits[i])])
                << what << " digit " << i;
        }
        const rt::Vec3 f = fruit->transform().position();
        // The pop-up keeps the fruit's world x and y but takes its own depth of -3.
        expectNear(popup->transform().position(), {f.x, f.y, -3.0f}, what);
        EXPECT_TRUE(popup->get<rt::Animation>()->isPlaying("ScorePop")) << what;
    }
    // The pop-up only shows: the clearing credits the score, and the text waits for the settle.
    EXPECT_EQ(game::play().score(), 20);
    EXPECT_EQ(spawner->ScoreText->text(), shown);
}

TEST(PlaySessionCredit, CountsOnlyWhilePlayingAndNeverGoesBelowZero) {
    struct Case {
        std::int32_t state;
        int before;
        int points;
        int after;
    };
    // While playing, 3 - 5 would be -2 and is held at 0, whereas 8 - 5 gives 3. In the other
    // states listed, 40 stays 40 for gains and losses alike.
    const Case cases[] = {
        {PlaySession::kPlaying, 0, 60, 60}, {PlaySession::kPlaying, 20, 470, 490},
        {PlaySession::kPlaying, 3, -5, 0},  {PlaySession::kPlaying, 8, -5, 3},
        {PlaySession::kNone, 40, 60, 40},   {PlaySession::kPaused, 40, 60, 40},
        {PlaySession::kLost, 40, -5, 40},   {PlaySession::kWon, 40, 60, 40},
    };
    for (const Case& c : cases) {
        PlaySession session;
        session.setState(c.state);
        session.setScore(c.before);
        session.credit(c.points);
        EXPECT_EQ(session.score(), c.after)
            << "state " << c.state << ", " << c.before << " + " << c.points;
    }
}

TEST_F(EffectsTest, TimedEffectsPlayTheirClipUnderTheScreenAndGoAfterTheirLifetime) {
    struct Case {
        const char* what;
        std::function<void()> spawn;
        const char* picture;
        int order;
        double lifetime;
    };
    const std::vector<Case> cases = {
        {"Blast", [&] { spawner->Blast(*fruit); }, "fx_explosion", scenes::kBlastOrder, 0.5},
        {"AddPower", [&] { spawner->makePowerFruit(*fruit); }, "fx_power_burst",
         scenes::kBlastOrder, 0.567},
        {"BlastPark", [&] { spawner->BlastPark(*fruit); }, "fx_spark", scenes::kBlastOrder, 0.371},
        {"ScoreSpawn", [&] { spawner->ScoreSpawn(*fruit, 60); }, "", scenes::kScoreOrder, 0.667},
    };
    for (const Case& c : cases) {
        c.spawn();
        rt::SceneObject* o = lastChild(*screen);
        ASSERT_NE(o, nullptr) << c.what;
        // The reference turns false once the object is gone, so it can be tested after the
        // lifetime, when the raw pointer may no longer be used.
        const rt::ObjectRef ref = o->ref();
        if (*c.picture) {
            EXPECT_EQ(spriteOf(*o), c.picture) << c.what;
            EXPECT_EQ(o->get<rt::SpriteRenderer>()->sortingOrder(), c.order) << c.what;
            const rt::Vec3 f = fruit->transform().position();
            expectNear(o->transform().position(), f, c.what);
            // The screen's doubled scale is undone: drawn at the template's own size.
            expectNear(o->transform().localScale(), {1.0f, 1.0f, 1.0f}, c.what);
        }
        EXPECT_TRUE(o->get<rt::Animation>()->isPlaying()) << c.what;
        // Brackets the lifetime by 0.05 s on each side. For 0.371 the effect must still live at
        // about 0.321 s and be gone by about 0.421 s.
        run.stepSeconds(c.lifetime - 0.05);
        EXPECT_TRUE(ref) << c.what << " alive before its lifetime";
        run.stepSeconds(0.1);
        EXPECT_FALSE(ref) << c.what << " gone after its lifetime";
    }
}

TEST_F(EffectsTest, PowerMarksThenGlowOnTheFruit) {
    struct Case {
        int power;
        std::vector<std::string> pictures;
        std::vector<float> turns; // of the marks
    };
    // Power 1 gives an unturned mark, 2 one turned by 90 degrees, and 3 both. Powers 0 and 4 give
    // the glow alone.
    const std::vector<Case> cases = {
        {0, {"fx_power_glow"}, {}},
        {1, {"fx_power_mark", "fx_power_glow"}, {0.0f}},
        {2, {"fx_power_mark", "fx_power_glow"}, {90.0f}},
        {3, {"fx_power_mark", "fx_power_mark", "fx_power_glow"}, {0.0f, 90.0f}},
        {4, {"fx_power_glow"}, {}},
    };
    for (const Case& c : cases) {
        const std::string what = "power " + std::to_string(c.power);
        // A fresh fruit for each case starts without children, so the count below is exactly what
        // the spawner added.
        auto& f = run.world().create("Fruit", board);
        f.transform().setLocalEulerAngles({0.0f, 0.0f, 30.0f}); // a fruit turned mid-fall
        spawner->SpawnEffectPower(c.power, f);
        ASSERT_EQ(f.childCount(), static_cast<int>(c.pictures.size())) << what;
        for (int i = 0; i < f.childCount(); ++i) {
            rt::SceneObject& e = *f.child(i);
            EXPECT_EQ(spriteOf(e), c.pictures[static_cast<std::size_t>(i)]) << what << " #" << i;
            // The glow comes last, so each child before it is a mark. With power 3, children 0 and
            // 1 are marks and child 2 is the glow.
            const bool mark = i + 1 < f.childCount();
            EXPECT_FLOAT_EQ(e.transform().localPosition().z, mark ? 0.03f : 0.04f) << what;
            if (mark) {
                // This is the world angle: the fruit's own 30 degrees must not be added, or a mark
                // would no longer lie along a row or column.
                EXPECT_NEAR(e.transform().eulerAngles().z, c.turns[static_cast<std::size_t>(i)],
                            1e-3f)
                    << what;
            }
        }
        // Longer than the lifetimes of the timed effects, so a decoration wrongly given one would
        // be missing here.
        run.stepSeconds(2.0);
        EXPECT_EQ(f.childCount(), static_cast<int>(c.pictures.size())) << what << " lives on";
    }
}

TEST_F(EffectsTest, StarStreaksRunFromTheFiredFruitJustInFront) {
    struct Case {
        int power;
        std::vector<float> turns;
    };
    // A world position unrelated to the parent's, so a streak placed at its parent would be
    // noticed. The streaks sit 0.02 nearer in depth, at 0.48.
    const rt::Vec3 fired{1.25f, -2.0f, 0.5f};
    for (const Case& c :
         std::vector<Case>{{1, {0.0f}}, {2, {90.0f}}, {3, {0.0f, 90.0f}}, {4, {}}, {0, {}}}) {
        const std::string what = "power " + std::to_string(c.power);
        auto& parent = run.world().create("Streaks", board);
        spawner->DestroyEffectPower(parent, c.power, fired);
        ASSERT_EQ(parent.childCount(), static_cast<int>(c.turns.size())) << what;
        std::vector<rt::ObjectRef> streaks;
        for (int i = 0; i < parent.childCount(); ++i) {
            rt::SceneObject& s = *parent.child(i);
            EXPECT_EQ(spriteOf(s), "fx_star_streak") << what;
            expectNear(s.transform().position(), {1.25f, -2.0f, 0.48f}, what);
            EXPECT_NEAR(s.transform().eulerAngles().z, c.turns[static_cast<std::size_t>(i)], 1e-3f)
                << what;
            EXPECT_TRUE(s.get<rt::Animation>()->isPlaying("StarStreak")) << what;
            streaks.push_back(s.ref());
        }
        // The streak moves with its parent, not back to the parent's place.
        board->transform().setLocalPosition({0.0f, 1.0f, 0.0f});
        for (const auto& s : streaks) {
            // The board rises from 0.3 to 1.0, which is 0.7 locally and 1.4 in the world under the
            // doubled screen, taking the streak from -2.0 to -0.6.
            EXPECT_NEAR(s->transform().position().y, -2.0f + 0.7f * 2.0f, 1e-4f) << what;
        }
        // Puts the board back so that the next case measures the same 0.7 rise.
        board->transform().setLocalPosition({-0.4f, 0.3f, 0.0f});
        // The two steps bracket a lifetime of about one second: alive at 0.95 s, gone by 1.05 s.
        run.stepSeconds(0.95);
        for (const auto& s : streaks) {
            EXPECT_TRUE(s) << what;
        }
        run.stepSeconds(0.1);
        for (const auto& s : streaks) {
            EXPECT_FALSE(s) << what;
        }
    }
}

// Each text has its own refresh call and reads the play session: the level from the chosen record,
// the target from SetUp and the score set here.
TEST_F(EffectsTest, HudTextsShowLevelTargetAndRunningScore) {
    game::play().setScore(470);
    spawner->SetTextLevel();
    spawner->SetTextTargetScore();
    spawner->SetTextScore();
    EXPECT_EQ(spawner->LevelText->text(), "7");
    EXPECT_EQ(spawner->TargetScoreText->text(), "1500");
    EXPECT_EQ(spawner->ScoreText->text(), "470");
}

TEST_F(EffectsTest, LeavingThePlaySceneReleasesSpawn) {
    run.world().registerScene("MapsScene", [](rt::World& w) { w.create("Map"); });
    run.world().openScene("MapsScene");
    // The scene change gets a frame to finish before the context is read. The fixture's scene
    // pointers are not used from here on, since their scene has been left.
    run.step();
    EXPECT_EQ(game::context().parts.effects, nullptr);
}
