// Level records in the preference store: first-run defaults, the update of a won level, the
// guarded bookkeeping operations and reading a record back. Saves are checked by loading the
// file into a fresh store.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "progress/DataLoader.h"
#include "progress/LevelRecords.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

using testing_support::TempDir;

namespace {

// Runs the level record operations against a preference store kept in a temporary file, then
// compares both the store in memory and the file with what is expected. Tests usually copy all
// entries, edit the copy by hand and compare the whole set, so a stray key fails as surely as a
// wrong value. Reading the file through a fresh store tells a change that was saved from one made
// in memory alone. The members are declared in the order they depend on each other: directory,
// path, runner.
class StoredRecords : public ::testing::Test {
protected:
    StoredRecords() { rt::setLogEcho(false); }

    rt::PreferenceStore& prefs() { return run.engine().prefs(); }
    // What the file on disk holds now.
    rt::PreferenceStore saved() { return rt::PreferenceStore(file); }
    bool savedMatchesMemory() { return rt::samePreferences(saved().entries(), prefs().entries()); }

    // Defaults written and saved, then a key only in memory: a later save would carry it.
    void defaultsThenUnsavedMarker() {
        // defaultMap does nothing while Level1 exists, so a caller that repeats this has to clear
        // the store first.
        LevelRecords::defaultMap();
        prefs().setInt("marker", 1);
    }

    TempDir dir{"orchard-records"};
    std::string file = dir.file("prefs.json");
    rt::HeadlessRunner run{{.engine = {.prefsFile = file}}};
};

// Joins prefix and number: key("Stars", 90) is the "Stars90" that other tests spell out.
std::string key(std::string_view prefix, int level) {
    return LevelRecords::KeyOf(prefix, level);
}

TEST_F(StoredRecords, EmptyStoreGetsNinetyDefaultRecordsSaved) {
    LevelRecords::defaultMap();

    EXPECT_EQ(prefs().getInt("NumberOfLevel"), 90);
    for (int n = 1; n <= 90; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(prefs().getInt(key("Level", n)), n);
        EXPECT_EQ(prefs().getString(key("Locked", n)), n == 1 ? "1" : "0");
        EXPECT_EQ(prefs().getInt(key("Stars", n)), 0);
        // A score of 0 alone would not prove that the key was written, since a missing record
        // reads as 0 too.
        EXPECT_TRUE(prefs().hasKey(key("HightScore", n)));
        EXPECT_EQ(prefs().getInt(key("HightScore", n)), 0);
        // The time grows by two seconds a level, from 61 at level 1 to 239 at level 90. These
        // whole numbers are exact in a float, so plain equality holds.
        EXPECT_EQ(prefs().getFloat(key("GameTime", n)), 59.0f + 2.0f * n);
    }
    EXPECT_FALSE(prefs().hasKey("Level91"));
    EXPECT_FALSE(prefs().hasKey("Level0"));

    struct Case {
        int level;
        int target;
    };
    // The samples cover both ends and the change of pace around level 20. From 5300 at level 22,
    // 68 steps of 100 give the 12100 of level 90.
    for (auto c : {Case{1, 1500}, Case{5, 2000}, Case{12, 3800}, Case{20, 5000}, Case{21, 5200},
                   Case{22, 5300}, Case{90, 12100}}) {
        EXPECT_EQ(prefs().getInt(key("Target", c.level)), c.target) << "level " << c.level;
    }
    // Six keys for each level and the one count make 541, which rules out extra keys.
    EXPECT_EQ(prefs().entries().size(), 90u * 6 + 1);
    EXPECT_TRUE(savedMatchesMemory());
}

TEST_F(StoredRecords, DataLoaderWritesTheDefaultsOnItsFirstFrame) {
    run.world().registerScene("Loader", [](rt::World& w) { w.create("data").add<DataLoader>(); });
    run.open("Loader");
    // Opening the scene must not write yet; the defaults come with the first frame.
    EXPECT_FALSE(prefs().hasKey("Level1"));
    run.step();
    EXPECT_EQ(saved().getInt("NumberOfLevel"), 90);
    EXPECT_EQ(saved().getString("Locked1"), "1");
}

TEST_F(StoredRecords, ExistingLevelOneRecordStopsTheDefaults) {
    // Level1 by itself is what defaultMap looks at, so a store with nothing else in it still
    // counts as filled.
    prefs().setInt("Level1", 1); // every other key missing, nothing saved yet
    const auto before = prefs().entries();
    LevelRecords::defaultMap();
    EXPECT_TRUE(rt::samePreferences(prefs().entries(), before));
    EXPECT_TRUE(saved().entries().empty());
}

TEST_F(StoredRecords, StoredCountDecidesHowManyDefaultsAreWritten) {
    struct Case {
        std::optional<int> stored;
        int count;   // the count afterwards
        int records; // how many levels got a record
    };
    // A count past what the map shows (edited by hand) writes the map's 999 and is kept as
    // stored; it used to write records until the memory ran out.
    constexpr int kHuge = std::numeric_limits<int>::max();
    // A missing count and a stored 0 both become 90. A negative count is kept but yields no
    // records, and 1000 is kept while the records stop at 999.
    for (auto c : {Case{std::nullopt, 90, 90}, Case{0, 90, 90}, Case{50, 50, 50}, Case{1, 1, 1},
                   Case{-3, -3, 0}, Case{999, 999, 999}, Case{1000, 1000, 999},
                   Case{1'000'000'000, 1'000'000'000, 999}, Case{kHuge, kHuge, 999}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        // The Level1 left by the previous case would stop the defaults, so the store is emptied
        // before the count is set.
        LevelRecords::DeleteAllMap();
        if (c.stored) {
            prefs().setInt("NumberOfLevel", *c.stored);
        }
        LevelRecords::defaultMap();
        EXPECT_EQ(prefs().getInt("NumberOfLevel"), c.count);
        // With no records this looks for Level0, which must be absent; otherwise it looks for the
        // last record, and the next line for the one after it.
        EXPECT_EQ(prefs().hasKey(key("Level", c.records)), c.records > 0);
        EXPECT_FALSE(prefs().hasKey(key("Level", c.records + 1)));
        EXPECT_EQ(prefs().entries().size(), 6u * c.records + 1);
        EXPECT_TRUE(savedMatchesMemory()); // saved even when nothing was written
    }
}

TEST_F(StoredRecords, WinStoresResultAsGivenAndUnlocksOnlyTheNextLock) {
    struct Case {
        int level;
        int star;
        int score;
    };
    LevelRecords::defaultMap();
    for (auto c : {Case{5, 2, 4100}, Case{5, 1, 300} /* lower values are written too */,
                   Case{89, 3, 20000}}) {
        SCOPED_TRACE(c.level);
        // Copied afresh for each case, so the second win on level 5 is compared with the store the
        // first one left.
        auto expected = prefs().entries();
        expected[key("Stars", c.level)] = c.star;
        expected[key("HightScore", c.level)] = c.score;
        expected[key("Locked", c.level + 1)] = std::string("1");
        LevelRecords::UpdateMapByLevel(c.level, c.star, c.score);
        EXPECT_TRUE(rt::samePreferences(prefs().entries(), expected));
        EXPECT_TRUE(savedMatchesMemory());
    }
    // Two wins on level 5 open level 6 and go no further.
    EXPECT_FALSE(LevelRecords::ReadPlayer(6).Locked);
    EXPECT_TRUE(LevelRecords::ReadPlayer(7).Locked);
}

TEST_F(StoredRecords, WinningTheLastLevelUnlocksNothing) {
    LevelRecords::defaultMap();
    // Level 90 has no record after it, so the result is still stored but no lock key may appear.
    auto expected = prefs().entries();
    expected["Stars90"] = 3;
    expected["HightScore90"] = 15000;
    LevelRecords::UpdateMapByLevel(90, 3, 15000);
    EXPECT_TRUE(rt::samePreferences(prefs().entries(), expected));
    EXPECT_FALSE(prefs().hasKey("Locked91"));
    EXPECT_TRUE(savedMatchesMemory());
}

TEST_F(StoredRecords, GuardedOperationsChangeNothingAndDoNotSave) {
    struct Case {
        const char* name;
        std::function<void()> op;
    };
    // Levels 91 and 0 have no record and level 5 has one, so each call meets the guard that should
    // turn it away.
    const Case cases[] = {
        {"win without record", [] { LevelRecords::UpdateMapByLevel(91, 3, 9999); }},
        {"overwrite without record",
         [] { LevelRecords::UpdateMapByLevel(0, "1", 3, 9999, 1, 1.0f); }},
        {"delete without record", [] { LevelRecords::DeleteMapByLevel(91); }},
        {"add over existing record", [] { LevelRecords::AddMap(5, "1", 3, 9999, 1, 1.0f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the store lets defaultMap write and save again, and drops the marker of the
        // previous case.
        LevelRecords::DeleteAllMap();
        defaultsThenUnsavedMarker();
        const auto before = prefs().entries();
        c.op();
        EXPECT_TRUE(rt::samePreferences(prefs().entries(), before));
        // Equal entries cannot show that a save took place. The marker can: it is in memory only,
        // so finding it in the file would mean the call saved.
        EXPECT_FALSE(saved().hasKey("marker"));
    }
}

TEST_F(StoredRecords, SixFieldUpdateOverwritesAllButTheNumber) {
    LevelRecords::defaultMap();
    auto expected = prefs().entries();
    // The lock text is written as given, with no check that it is "0" or "1".
    expected["Locked3"] = std::string("maybe");
    expected["Stars3"] = 2;
    expected["HightScore3"] = 777;
    expected["Target3"] = 42;
    expected["GameTime3"] = 12.5f;
    LevelRecords::UpdateMapByLevel(3, "maybe", 2, 777, 42, 12.5f);
    EXPECT_TRUE(rt::samePreferences(prefs().entries(), expected)); // level 4 stays locked
    EXPECT_TRUE(savedMatchesMemory());
}

TEST_F(StoredRecords, AddMapWritesSixKeysAndCountsThem) {
    LevelRecords::AddMap(3, "0", 1, 250, 900, 30.5f); // empty store: the count starts at 0
    rt::PreferenceStore::Entries expected = {
        {"Level3", 3},    {"Locked3", std::string("0")}, {"Stars3", 1},        {"HightScore3", 250},
        {"Target3", 900}, {"GameTime3", 30.5f},          {"NumberOfLevel", 1},
    };
    EXPECT_TRUE(rt::samePreferences(prefs().entries(), expected));
    EXPECT_TRUE(savedMatchesMemory());

    LevelRecords::defaultMap(); // no Level1 yet, and the count of 1 is kept
    // Adding needs no neighbouring record: 91 is free, so it is stored and the count goes from 1
    // to 2.
    LevelRecords::AddMap(91, "1", 0, 0, 100, 60.0f);
    EXPECT_EQ(prefs().getInt("NumberOfLevel"), 2);
    EXPECT_EQ(saved().getInt("Level91"), 91);
}

TEST_F(StoredRecords, DeleteLeavesAGapAndShrinksTheCount) {
    LevelRecords::defaultMap();
    auto expected = prefs().entries();
    for (auto prefix : {"Level", "Locked", "Stars", "HightScore", "Target", "GameTime"}) {
        expected.erase(key(prefix, 4));
    }
    expected["NumberOfLevel"] = 89;
    LevelRecords::DeleteMapByLevel(4);
    EXPECT_TRUE(rt::samePreferences(prefs().entries(), expected));
    EXPECT_TRUE(savedMatchesMemory());
    // The count is now 89 while level 90 can still be read, so the count must not be taken for the
    // highest level number.
    EXPECT_EQ(LevelRecords::ReadPlayer(90).Level, 90); // no renumbering
}

TEST_F(StoredRecords, DeleteAllErasesEveryKeyWithoutSaving) {
    LevelRecords::defaultMap();
    // A key that belongs to no level shows that the whole store is emptied, settings included. The
    // save puts it in the file, where it has to survive the deletion.
    prefs().setInt("soundstate", 1);
    prefs().save();
    LevelRecords::DeleteAllMap();
    EXPECT_TRUE(prefs().entries().empty());
    EXPECT_EQ(saved().getInt("soundstate"), 1);
    EXPECT_TRUE(saved().hasKey("Level1"));
}

TEST_F(StoredRecords, ReadPlayerFillsEveryFieldFromTheStore) {
    LevelRecords::defaultMap();
    // Stars and score come from this win, target and time from the defaults: 59 + 2 * 21 = 101.
    // The win opens level 22, so 21 keeps its default "0" and reads as locked.
    LevelRecords::UpdateMapByLevel(21, 3, 6000); // its own lock is left as it was
    const Player p = LevelRecords::ReadPlayer(21);
    EXPECT_EQ(p.Level, 21);
    EXPECT_TRUE(p.Locked);
    EXPECT_EQ(p.Stars, 3);
    EXPECT_EQ(p.BestScore, 6000);
    EXPECT_EQ(p.Target, 5200);
    EXPECT_EQ(p.GameTime, 101.0f);

    const Player none = LevelRecords::ReadPlayer(500); // no record: zeros, unlocked
    EXPECT_EQ(none.Level, 0);
    EXPECT_FALSE(none.Locked);
    EXPECT_EQ(none.Stars, 0);
    EXPECT_EQ(none.BestScore, 0);
    EXPECT_EQ(none.Target, 0);
    EXPECT_EQ(none.GameTime, 0.0f);
}

TEST_F(StoredRecords, OnlyTheExactStringZeroReadsAsLocked) {
    struct Case {
        std::optional<std::string> stored;
        bool locked;
    };
    for (const auto& c : {Case{"0", true}, Case{"1", false}, Case{"2", false}, Case{"00", false},
                          Case{" 0", false}, Case{"", false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.stored.value_or("<missing>"));
        // Without this the missing case would read the string left by the case before it. No
        // Level8 is stored either, so the lock is read from its own key alone.
        prefs().deleteKey("Locked8");
        if (c.stored) {
            prefs().setString("Locked8", *c.stored);
        }
        EXPECT_EQ(LevelRecords::ReadPlayer(8).Locked, c.locked);
    }
    prefs().setInt("Locked8", 0); // an integer 0 is not the string "0"
    EXPECT_FALSE(LevelRecords::ReadPlayer(8).Locked);
}

} // namespace
