// Two stores on one file, as two games on one player's progress: every save merges with what the
// other saved since, so neither loses what the other wrote, and a merge rule combines the keys
// both changed. A store that is a symbolic link is saved through it.
#include "TempDir.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace rt {
namespace {

using testing_support::TempDir;
using Value = PreferenceStore::Value;

// The higher of two ints under "best", like a level's best score.
std::optional<Value> keepBest(std::string_view key, const Value* ours, const Value* theirs) {
    if (key == "best" && ours && theirs) {
        return std::max(std::get<std::int32_t>(*ours), std::get<std::int32_t>(*theirs));
    }
    return std::nullopt;
}

class PreferenceStoreMerge : public ::testing::Test {
protected:
    PreferenceStoreMerge() {
        setLogEcho(false);
        PreferenceStore first(file);
        first.setInt("sound", 1);
        first.setInt("best", 100);
        first.setString("note", "kept");
        EXPECT_TRUE(first.save());
    }
    PreferenceStore onDisk() { return PreferenceStore(file); }

    TempDir dir{"prefs-merge"};
    std::string file = dir.file("prefs.json");
};

TEST_F(PreferenceStoreMerge, EachSaveKeepsWhatTheOtherSavedSince) {
    struct Case {
        const char* what;
        void (*a)(PreferenceStore&);
        void (*b)(PreferenceStore&);
        const char* key;
        std::optional<std::int32_t> expected; // nothing: the key is gone
    };
    const Case cases[] = {
        {"a key only the first changed survives the second's save",
         [](PreferenceStore& a) { a.setInt("won1", 3); }, [](PreferenceStore&) {}, "won1", 3},
        {"each keeps its own new key", [](PreferenceStore& a) { a.setInt("won1", 3); },
         [](PreferenceStore& b) { b.setInt("won2", 2); }, "won2", 2},
        {"both changed a switch: the later save is the newer value",
         [](PreferenceStore& a) { a.setInt("sound", 0); },
         [](PreferenceStore& b) { b.setInt("sound", 5); }, "sound", 5},
        {"a switch only the first changed is not set back by the second",
         [](PreferenceStore& a) { a.setInt("sound", 0); }, [](PreferenceStore&) {}, "sound", 0},
        {"the rule keeps the better of two bests, whoever saves last",
         [](PreferenceStore& a) { a.setInt("best", 900); },
         [](PreferenceStore& b) { b.setInt("best", 300); }, "best", 900},
        {"a key the first deleted stays deleted", [](PreferenceStore& a) { a.deleteKey("sound"); },
         [](PreferenceStore&) {}, "sound", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            PreferenceStore reset(file);
            reset.deleteAll();
            reset.setInt("sound", 1);
            reset.setInt("best", 100);
            ASSERT_TRUE(reset.save());
        }
        // Both have loaded before either saves.
        PreferenceStore a(file);
        PreferenceStore b(file);
        a.setMergeRule(keepBest);
        b.setMergeRule(keepBest);
        c.a(a);
        c.b(b);
        ASSERT_TRUE(a.save());
        ASSERT_TRUE(b.save());
        PreferenceStore disk = onDisk();
        for (const PreferenceStore* seen : {&b, &disk}) {
            const char* where = seen == &b ? "the later saver's memory" : "the disk";
            if (c.expected) {
                EXPECT_EQ(seen->getInt(c.key, -1), *c.expected) << where;
            } else {
                EXPECT_FALSE(seen->hasKey(c.key)) << where;
            }
        }
    }
}

TEST_F(PreferenceStoreMerge, DeletingEverythingWinsOverTheDiskAndAnUnreadableFileIsNotMerged) {
    PreferenceStore a(file);
    a.deleteAll();
    a.setInt("fresh", 1);
    ASSERT_TRUE(a.save());
    EXPECT_FALSE(onDisk().hasKey("note"));
    EXPECT_EQ(onDisk().getInt("fresh"), 1);

    // A damaged file holds nothing to merge: what this run holds is written whole.
    PreferenceStore b(file);
    std::filesystem::resize_file(file, 20);
    b.setInt("later", 2);
    ASSERT_TRUE(b.save());
    EXPECT_EQ(onDisk().getInt("fresh"), 1);
    EXPECT_EQ(onDisk().getInt("later"), 2);
}

TEST_F(PreferenceStoreMerge, AStoreThatIsALinkIsSavedThroughIt) {
    const std::string synced = dir.file("synced");
    std::filesystem::create_directory(synced);
    std::filesystem::rename(file, synced + "/prefs.json");
    std::filesystem::create_symlink("synced/prefs.json", file);

    PreferenceStore store(file);
    EXPECT_EQ(store.getString("note"), "kept");
    store.setInt("sound", 0);
    ASSERT_TRUE(store.save());

    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(PreferenceStore(synced + "/prefs.json").getInt("sound", -1), 0);
    EXPECT_TRUE(std::filesystem::exists(synced + "/prefs.json.bak"));
    EXPECT_FALSE(std::filesystem::exists(file + ".bak"));
}

} // namespace
} // namespace rt
