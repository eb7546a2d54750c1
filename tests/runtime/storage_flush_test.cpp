// Saves reaching slow storage: the store knows when it has changes to write, its hook runs
// after each save that succeeded and never after a failed one, and flushes never overlap while
// the last save always gets flushed.
#include "TempDir.h"
#include "runtime/FlushQueue.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

#include <gtest/gtest.h>
#include <string>

TEST(StorageFlush, TheSavedHookRunsAfterEverySuccessfulSaveOnly) {
    rt::setLogEcho(false);
    testing_support::TempDir dir("storage-flush");
    int flushed = 0;
    rt::PreferenceStore store(dir.file("prefs.json"));
    store.setSavedHook([&] { ++flushed; });
    EXPECT_FALSE(store.unsaved());
    store.setInt("a", 1);
    EXPECT_TRUE(store.unsaved());
    ASSERT_TRUE(store.save());
    EXPECT_FALSE(store.unsaved());
    ASSERT_TRUE(store.save());
    EXPECT_EQ(flushed, 2);
    store.deleteKey("none");
    EXPECT_FALSE(store.unsaved());
    store.deleteAll();
    EXPECT_TRUE(store.unsaved());

    rt::PreferenceStore nowhere(dir.file("missing-folder/prefs.json"));
    nowhere.setSavedHook([&] { ++flushed; });
    nowhere.setInt("a", 1);
    EXPECT_FALSE(nowhere.save());
    EXPECT_EQ(flushed, 2);
    EXPECT_TRUE(nowhere.unsaved()); // a failed save leaves the change to write
}

TEST(StorageFlush, SavesDuringAFlushQueueExactlyOneMore) {
    rt::FlushQueue q;
    EXPECT_TRUE(q.requested());  // idle: flush at once
    EXPECT_FALSE(q.requested()); // running: queued
    EXPECT_FALSE(q.requested()); // still only one queued
    EXPECT_TRUE(q.finished());   // the queued flush starts as the first ends
    EXPECT_TRUE(q.running());
    EXPECT_FALSE(q.finished()); // nothing more was saved
    EXPECT_FALSE(q.running());
    EXPECT_TRUE(q.requested());
}
