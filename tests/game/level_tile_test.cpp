// A level tile: its number, lock and stars as drawn from its record, and what a press and its
// release do — the click, the press animations and the start of the level, only for an unlocked
// tile pressed and released on.
#include "TestWorld.h"
#include "audio/Sound.h"
#include "levelmap/Map.h"
#include "play/PlayStart.h"
#include "progress/LevelRecords.h"
#include "runtime/Engine.h"
#include "runtime/Renderers.h"
#include "scenes/AudioObjects.h"
#include "scenes/MapTemplates.h"
#include "session/Context.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace testing_support;

namespace {

// Runs a check every frame, after that frame's press and release callbacks.
class Probe : public rt::Component {
public:
    std::function<void()> each;

protected:
    void onFrame() override {
        if (each) {
            each();
        }
    }
};

struct Record {
    int level;
    const char* locked = "1";
    int stars = 0;
    bool stored = true; // false: the store has no keys for it
    int easeStars = -1; // -1: no key
};

// Tiles side by side along x, 1.28 apart as on a page, each built from its record in the store.
class TileTest : public ::testing::Test {
protected:
    TestRunner run;
    std::vector<Map*> tiles;
    Probe* probe = nullptr;

    void open(const std::vector<Record>& records) {
        game::play().choose(nullptr);
        auto& prefs = run.engine().prefs();
        for (const Record& r : records) {
            if (r.stored) {
                prefs.setInt(LevelRecords::KeyOf(LevelRecords::LEVEL_, r.level), r.level);
                prefs.setString(LevelRecords::KeyOf(LevelRecords::LOCKED_, r.level), r.locked);
                prefs.setInt(LevelRecords::KeyOf(LevelRecords::STARS_, r.level), r.stars);
                if (r.easeStars >= 0) {
                    prefs.setInt(LevelRecords::KeyOf(LevelRecords::EASE_STARS_, r.level),
                                 r.easeStars);
                }
            }
        }
        game::context().soundOn = true;
        run.world().registerScene("PlayScene", [](rt::World& w) { w.create("Board"); });
        run.world().registerScene("Tiles", [&, records](rt::World& w) {
            addAudioObjects(w);
            const rt::Template* t = w.addTemplate(scenes::tileTemplate());
            for (std::size_t i = 0; i < records.size(); ++i) {
                auto& o = w.instantiate(*t);
                o.transform().setLocalPosition({x(i), 0.0f, 0.0f});
                auto* map = o.get<Map>();
                map->SetPlayer(records[i].level);
                map->SetMap();
                tiles.push_back(map);
            }
            probe = &w.create("Probe").add<Probe>();
        });
        run.open("Tiles");
        run.step();
    }

    static float x(std::size_t i) { return 1.28f * static_cast<float>(i); }

    static std::string digit(const Map& tile, int slot) {
        const rt::Sprite* s = tile.Number[static_cast<std::size_t>(slot)]->sprite();
        return s ? s->name : "";
    }
    static float digitX(const Map& tile, int slot) {
        return tile.Number[static_cast<std::size_t>(slot)]->transform().localPosition().x;
    }
    static rt::Animation& animation(const Map& tile) { return *tile.object().get<rt::Animation>(); }
    static std::string background(const Map& tile) {
        return tile.object().get<rt::SpriteRenderer>()->sprite()->name;
    }
    int clicks() const {
        int n = 0;
        for (const auto& c : run.audio()) {
            n += c.kind == rt::AudioCommand::Kind::PlayOneShot && c.clip && c.clip->name == "click";
        }
        return n;
    }
};

} // namespace

TEST_F(TileTest, TheNumberIsLaidOutByItsDigits) {
    struct Case {
        Record record;
        std::vector<std::string> digits; // slots 0..2; "" = no picture
        std::vector<float> x;            // of the slots drawn
    };
    const std::vector<Case> cases = {
        {{7}, {"tile_digit_7", "", ""}, {0.0f}},
        {{10}, {"tile_digit_1", "tile_digit_0", ""}, {-0.28f, 0.28f}},
        {{105}, {"tile_digit_1", "tile_digit_0", "tile_digit_5"}, {-0.56f, 0.0f, 0.56f}},
        // A record missing from the store reads as level 0.
        {{.level = 50, .stored = false}, {"tile_digit_0", "", ""}, {0.0f}},
        // Three slots cannot draw a thousand, and a negative number has no digits: none drawn.
        {{1000}, {"", "", ""}, {}},
        {{-4}, {"", "", ""}, {}},
    };
    std::vector<Record> records;
    for (const Case& c : cases) {
        records.push_back(c.record);
    }
    open(records);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE("level " + std::to_string(cases[i].record.level));
        const Map& tile = *tiles[i];
        for (int slot = 0; slot < 3; ++slot) {
            EXPECT_EQ(digit(tile, slot), cases[i].digits[static_cast<std::size_t>(slot)])
                << "slot " << slot;
        }
        for (std::size_t slot = 0; slot < cases[i].x.size(); ++slot) {
            EXPECT_FLOAT_EQ(digitX(tile, static_cast<int>(slot)), cases[i].x[slot])
                << "slot " << slot;
        }
        // Neighbouring digits sit together: their centres are closer than a digit picture is
        // wide (36 px), and not so close that they cover each other.
        constexpr float kDigitWidth = 36.0f / 128.0f;
        for (std::size_t slot = 1; slot < cases[i].x.size(); ++slot) {
            const float apart = tile.Number[slot]->transform().position().x -
                                tile.Number[slot - 1]->transform().position().x;
            EXPECT_LT(apart, kDigitWidth) << "slot " << slot;
            EXPECT_GT(apart, kDigitWidth * 0.75f) << "slot " << slot;
        }
        EXPECT_EQ(background(tile), "tile_unlocked");
        EXPECT_TRUE(tile.Stars->object().activeInHierarchy());
    }
}

TEST_F(TileTest, StarsShowTheirPictureAndStrayCountsStayInRange) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "tile_stars_0"}, {3, "tile_stars_3"}, {7, "tile_stars_3"}, {-2, "tile_stars_0"}};
    std::vector<Record> records;
    for (const auto& [stars, picture] : cases) {
        records.push_back({.level = static_cast<int>(records.size()) + 1, .stars = stars});
    }
    open(records);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(tiles[i]->Stars->sprite()->name, cases[i].second) << cases[i].first << " stars";
    }
}

// Stars won at ease show, with their mark, only where they are more than the timed ones.
TEST_F(TileTest, StarsWonAtEaseShowWithTheirMarkWhereTheyBeatTheTimedOnes) {
    struct Case {
        int stars;
        int easeStars;
        std::string picture;
        bool marked;
    };
    const std::vector<Case> cases = {{0, 2, "tile_stars_2", true},
                                     {2, 2, "tile_stars_2", false},
                                     {3, 1, "tile_stars_3", false},
                                     {1, -1, "tile_stars_1", false}};
    std::vector<Record> records;
    for (const Case& c : cases) {
        records.push_back({.level = static_cast<int>(records.size()) + 1,
                           .stars = c.stars,
                           .easeStars = c.easeStars});
    }
    open(records);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string label =
            std::to_string(cases[i].stars) + " timed, " + std::to_string(cases[i].easeStars);
        EXPECT_EQ(tiles[i]->Stars->sprite()->name, cases[i].picture) << label;
        EXPECT_EQ(tiles[i]->EaseMark->activeSelf(), cases[i].marked) << label;
    }
}

TEST_F(TileTest, ALockedTileShowsTheLockOnlyAndIgnoresPresses) {
    open({{.level = 7, .locked = "0", .stars = 2}});
    const Map& tile = *tiles[0];
    EXPECT_EQ(background(tile), "tile_locked");
    EXPECT_FALSE(tile.Stars->object().activeInHierarchy());
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_EQ(digit(tile, slot), "") << "slot " << slot;
    }

    run.pressWorld({0.0f, 0.0f});
    run.step();
    run.releaseWorld({0.0f, 0.0f});
    run.step(2);
    EXPECT_EQ(clicks(), 0);
    EXPECT_FALSE(animation(tile).isPlaying());
    EXPECT_EQ(animation(tile).currentClip(), "");
    EXPECT_EQ(game::play().record(), nullptr);
    EXPECT_EQ(run.world().sceneName(), "Tiles");
}

TEST_F(TileTest, PressAndReleaseClickOncePressCancelThenStartTheLevelWithTheTilesRecord) {
    open({{.level = 7, .stars = 1}});
    game::play().setScore(950);
    Map& tile = *tiles[0];
    const Player* record = tile.player.get();
    std::vector<std::string> seen;
    probe->each = [&] {
        seen.push_back(animation(tile).currentClip() + (game::play().record() ? " chosen" : ""));
    };

    run.pressWorld({0.1f, 0.2f});
    run.step();
    EXPECT_EQ(clicks(), 1);
    run.step();
    run.releaseWorld({0.1f, 0.2f});
    run.step();
    EXPECT_EQ(clicks(), 1);
    EXPECT_EQ(seen,
              (std::vector<std::string>{"ButtonPress", "ButtonPress", "ButtonCancel chosen"}));
    EXPECT_EQ(run.world().sceneName(), "PlayScene");
    // The very record the tile read, not a copy, and a play that starts from nothing.
    EXPECT_EQ(game::play().record().get(), record);
    EXPECT_EQ(game::play().record()->Level, 7);
    EXPECT_EQ(game::play().score(), 0);
}

TEST_F(TileTest, ReleasingAwayFromTheTileOnlyCancels) {
    open({{.level = 7}, {.level = 8}});
    const Map& tile = *tiles[0];
    // Off every tile, then onto the open tile beside it: neither chooses a level.
    for (const rt::Vec2 away : {rt::Vec2{0.0f, 2.0f}, rt::Vec2{x(1), 0.0f}}) {
        SCOPED_TRACE("released at x " + std::to_string(away.x) + ", y " + std::to_string(away.y));
        run.pressWorld({0.0f, 0.0f});
        run.step();
        EXPECT_TRUE(animation(tile).isPlaying("ButtonPress"));
        run.moveWorld(away);
        run.step();
        run.releaseWorld(away);
        run.step();
        EXPECT_TRUE(animation(tile).isPlaying("ButtonCancel"));
        EXPECT_FALSE(animation(*tiles[1]).isPlaying());
        run.step(20);
        EXPECT_EQ(game::play().record(), nullptr);
        EXPECT_EQ(run.world().sceneName(), "Tiles");
    }
    EXPECT_EQ(clicks(), 2);
}
