// Progress carried to another device: the code and file read back exactly, every kind of bad
// text is refused with a reason and no levels, and bringing progress in keeps the better record
// of each level, says what it changes and writes only that.
#include "TestWorld.h"
#include "progress/LevelRecords.h"
#include "progress/ProgressCode.h"
#include "progress/ProgressMerge.h"
#include "runtime/PreferenceStore.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Takes lists of level records through two paths: out to text and back, and into the preference
// store. The code tests need no game: what encode or fileText writes, decode must return as the
// same levels or refuse with a problem text. The merge tests run a live game, where current reads
// the store, plan compares it with the incoming list, describe words the plan and apply writes it.
// A list's index is the level number less one. This sample mixes ordinary records with extremes:
// the largest 32-bit best on a closed level, and two blank levels at the end.
const ProgressLevels kPlayed = {{.stars = 3, .best = 4520, .open = true},
                                {.stars = 1, .best = 1610, .open = true},
                                {.stars = 0, .best = 0, .open = true},
                                {.stars = 2, .best = 2147483647, .open = false},
                                {},
                                {}};

TEST(ProgressCode, TheCodeAndTheFileReadBackAsTheyWere) {
    const std::string code = progress_code::encode(kPlayed);
    EXPECT_TRUE(code.starts_with("OC1-")) << code;
    // The fourth level is closed but has stars and a best, so it is not blank and must survive the
    // trim.
    const ProgressLevels trimmed(kPlayed.begin(), kPlayed.begin() + 4); // trailing blanks dropped
    for (const std::string& text :
         {code, progress_code::fileText(kPlayed), "  " + code + "\n", [&] {
              std::string lower;
              for (char c : code) {
                  // Turns "OC1-" into "oc1 ", so decode has to accept lower case and spaces where
                  // the dashes stood.
                  lower += c == '-' ? ' ' : static_cast<char>(std::tolower(c));
              }
              return lower;
          }()}) {
        const progress_code::Decoded d = progress_code::decode(text);
        ASSERT_TRUE(d.ok()) << text << ": " << d.problem;
        EXPECT_EQ(d.levels, trimmed) << text;
    }
    // No levels at all still make a valid code, unlike an empty text, which the next test expects
    // to be refused.
    EXPECT_TRUE(progress_code::decode(progress_code::encode({})).ok());
    // Only digits, capitals and dashes: a code that survives any copy and paste.
    EXPECT_EQ(code.substr(2).find_first_not_of("0123456789ABCDEFGHJKMNPQRSTVWXYZ-"),
              std::string::npos);
}

TEST(ProgressCode, ABadTextIsRefusedWithItsReason) {
    const std::string code = progress_code::encode(kPlayed);
    std::string flipped = code;
    // Index 8 lies past the four characters of "OC1-", so the prefix stays whole, and choosing
    // between A and B guarantees that the character really changes.
    flipped[8] = flipped[8] == 'A' ? 'B' : 'A';
    std::string newer = code;
    // Gives "OC2-" with the rest untouched; the refusal must name the version, not call the text
    // damaged.
    newer[2] = '2';
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each reason is only a fragment looked for inside the problem text. The last case is one byte
    // over the limit and has no prefix either, so its size must be what gets reported.
    const std::vector<Case> cases = {
        {"empty", "", "it is empty"},
        {"blank lines", " \n\n", "it is empty"},
        {"truncated", code.substr(0, code.size() - 3), "damaged or incomplete"},
        {"only the prefix", "OC1", "damaged or incomplete"},
        {"a digit changed", flipped, "damaged or incomplete"},
        {"another version", newer, "version 2 of the progress code; this game reads version 1"},
        {"no version", "OC-ABCDE", "not an Orchard Chain progress"},
        {"foreign JSON", R"({"levels": [{"level": 1, "stars": 3}]})",
         "not an Orchard Chain progress"},
        {"the game's own store", "OrchardPrefs 1 2 00000000\n[]", "not an Orchard Chain"},
        {"a stray character", code + "!", "it holds '!'"},
        {"huge", std::string(progress_code::kMaxFileBytes + 1, 'A'), "far larger"},
    };
    for (const Case& c : cases) {
        const progress_code::Decoded d = progress_code::decode(c.text);
        EXPECT_FALSE(d.ok()) << c.what;
        EXPECT_NE(d.problem.find(c.reason), std::string::npos) << c.what << ": " << d.problem;
        EXPECT_TRUE(d.levels.empty()) << c.what;
    }
}

// Each test gets its own TestRunner. The LevelRecords and progress_merge calls are handed no
// store; what they write is read back through this runner's preferences.
class ProgressMerge : public ::testing::Test {
protected:
    testing_support::TestRunner run;
    rt::PreferenceStore& prefs() { return run.engine().prefs(); }
};

TEST_F(ProgressMerge, EachLevelKeepsTheBetterRecordAndOnlyChangesAreWritten) {
    LevelRecords::defaultMap();
    LevelRecords::UpdateMapByLevel(1, 2, 5000); // ours: level 1 two stars, 5000; level 2 open
    // One case per level: more stars but a lower best, a first record on a level already open, an
    // opening alone, and nothing new.
    const ProgressLevels theirs = {{.stars = 3, .best = 4000, .open = true},
                                   {.stars = 1, .best = 1700, .open = true},
                                   {.stars = 0, .best = 0, .open = true},
                                   {.stars = 0, .best = 0, .open = false}};
    const progress_merge::Plan plan = progress_merge::plan(progress_merge::current(), theirs);
    EXPECT_EQ(progress_merge::describe(plan),
              (std::vector<std::string>{"level 1: 3 stars (was 2)",
                                        "level 2: 1 star (was 0), best 1700 (was 0)",
                                        "level 3: opened"}));
    // Copied before apply runs, so that the loop below can compare old values with new ones.
    const rt::PreferenceEntries before = prefs().entries();
    progress_merge::apply(plan);
    EXPECT_EQ(prefs().getInt("Stars1"), 3);
    EXPECT_EQ(prefs().getInt("HightScore1"), 5000); // ours was better
    EXPECT_EQ(prefs().getInt("Stars2"), 1);
    EXPECT_EQ(prefs().getInt("HightScore2"), 1700);
    // The string reads the other way round from its key: "1" means open and "0" closed.
    EXPECT_EQ(prefs().getString("Locked3"), "1");
    EXPECT_EQ(prefs().getString("Locked4"), "0");
    int changedKeys = 0;
    for (const auto& [key, value] : prefs().entries()) {
        const auto was = before.find(key);
        // Counts a key that is new or has another value. A removed key would not be counted, as
        // the loop walks only the entries present afterwards.
        changedKeys += was == before.end() || !rt::sameValue(was->second, value) ? 1 : 0;
    }
    EXPECT_EQ(changedKeys, 4); // Stars1, Stars2, HightScore2, Locked3
    // Once in, the same progress changes nothing more.
    EXPECT_EQ(progress_merge::describe(progress_merge::plan(progress_merge::current(), theirs)),
              std::vector<std::string>{"nothing would change"});
}

TEST_F(ProgressMerge, ANewStoreTakesItAllAndLevelsPastTheGamesLastAreLeftOut) {
    ProgressLevels theirs(92, {.stars = 1, .best = 1500, .open = true});
    const progress_merge::Plan plan = progress_merge::plan(progress_merge::current(), theirs);
    EXPECT_EQ(plan.changes.size(), 90u);
    EXPECT_EQ(plan.levelsLeftOut, 2);
    // The note on left-out levels comes after the lines for the levels themselves.
    EXPECT_EQ(progress_merge::describe(plan).back(),
              "2 level(s) past this game's last are left out");
    progress_merge::apply(plan);
    EXPECT_EQ(prefs().getInt("NumberOfLevel"), 90);
    EXPECT_EQ(prefs().getInt("Stars90"), 1);
    // The incoming list sets no target, so apply has to fill in the game's default for the level.
    EXPECT_EQ(prefs().getInt("Target90"), LevelRecords::DefaultTarget(90));
    EXPECT_FALSE(prefs().hasKey("Stars91"));
}

} // namespace
