/*
 * Drives a preference store through file operations that fail on purpose, and checks both what
 * stays on disk and what the store still holds in memory. An I/O object passed to the store counts
 * its calls by kind and injects an error at a chosen point, while stores opened without it read
 * the result back through the default operations. Each scenario prepares its files, arms the
 * fault, lets the store work, then heals the same I/O object so that the same store can save
 * again. Captured log lines show whether a failure was reported, and how many times.
 */
#include "TempDir.h"
#include "runtime/FileIo.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace rt {
namespace {

namespace fs = std::filesystem;
using Entries = PreferenceStore::Entries;

// A temporary folder named for this suite.
struct TempDir : testing_support::TempDir {
    TempDir() : testing_support::TempDir("prefs-faults") {}
};

// Count is not an operation: it bounds the loop over kinds and sizes the call counters, so it has
// to stay last.
enum class Op { Create, Write, Flush, Close, Rename, SyncFolder, Count };

// The table follows the order of Op, so a new operation needs its name at the same position. Count
// has no entry and must not be passed.
const char* name(Op op) {
    static constexpr const char* kNames[] = {"create", "write",  "flush",
                                             "close",  "rename", "syncFolder"};
    return kNames[static_cast<int>(op)];
}

// The real file operations, except that the n-th call of one kind fails (only that call, or
// that one and every later one). A failing write writes half of the data first, as a full
// disk would.
class FaultyIo final : public FileIo {
public:
    // Restarts the counts, so nth is relative to this call: saves made while preparing a test do
    // not use it up.
    void failFrom(Op op, int nth, bool forever) {
        op_ = op;
        nth_ = nth;
        forever_ = forever;
        calls_ = {};
        failures_ = 0;
    }
    // Only disarms the fault; the call and failure counts stay until failFrom runs again.
    void heal() { op_.reset(); }
    int failures() const { return failures_; }

    std::error_code create(const std::string& path, int& fd) override {
        if (auto error = fault(Op::Create)) {
            return error;
        }
        return real_.create(path, fd);
    }
    std::error_code write(int fd, std::string_view data) override {
        if (auto error = fault(Op::Write)) {
            // The result of this partial write is ignored, because the caller gets the injected
            // error either way.
            real_.write(fd, data.substr(0, data.size() / 2));
            return error;
        }
        return real_.write(fd, data);
    }
    std::error_code flush(int fd) override {
        if (auto error = fault(Op::Flush)) {
            return error;
        }
        return real_.flush(fd);
    }
    std::error_code close(int fd) override {
        // The descriptor is gone even when close reports an error.
        std::error_code result = real_.close(fd);
        if (auto error = fault(Op::Close)) {
            return error;
        }
        return result;
    }
    std::error_code rename(const std::string& from, const std::string& to) override {
        // The fault is checked before the real call, so a failed rename leaves both names as they
        // were.
        if (auto error = fault(Op::Rename)) {
            return error;
        }
        return real_.rename(from, to);
    }
    std::error_code syncFolder(const std::string& folder) override {
        if (auto error = fault(Op::SyncFolder)) {
            return error;
        }
        return real_.syncFolder(folder);
    }
    // From here on, calls are forwarded without a fault check, so reading, removing and looking up
    // files are never made to fail here.
    std::error_code readFile(const std::string& path, std::string& contents,
                             std::size_t limit) override {
        return real_.readFile(path, contents, limit);
    }
    std::error_code remove(const std::string& path) override { return real_.remove(path); }
    bool exists(const std::string& path) override { return real_.exists(path); }
    FileKind kind(const std::string& path) override { return real_.kind(path); }
    std::error_code listFolder(const std::string& folder,
                               std::vector<std::string>& names) override {
        return real_.listFolder(folder, names);
    }

private:
    // Counts the call even when no fault is armed. With nth_ = 2, calls 1, 2, 3 give ok, error,
    // ok, or ok, error, error when forever_ is set.
    std::error_code fault(Op op) {
        const int n = ++calls_[static_cast<size_t>(op)];
        if (op_ != op || n < nth_ || (n > nth_ && !forever_)) {
            return {};
        }
        ++failures_;
        return std::make_error_code(op == Op::Write ? std::errc::no_space_on_device
                                                    : std::errc::io_error);
    }

    FileIo& real_ = posixFileIo();
    // Empty means disarmed: an empty optional compares unequal to each Op, so fault() lets the
    // call through.
    std::optional<Op> op_;
    int nth_ = 0;
    bool forever_ = false;
    std::array<int, static_cast<size_t>(Op::Count)> calls_{};
    int failures_ = 0;
};

// Reads the disk with a new store, independent of the memory and faults of the store under test.
// The entries are returned by value because that store is gone when the function returns.
Entries loadFresh(const std::string& path) {
    return PreferenceStore(path).entries();
}

// For every kind of operation, fails its first, second, ... call during a save, once or for
// good, until a save no longer reaches that call. Starts from no file, one save (no backup
// yet) and two saves (a backup too).
TEST(PreferenceStoreFaultsTest, FailedSavesChangeNothingAndLaterSavesWork) {
    for (int priorSaves = 0; priorSaves <= 2; ++priorSaves) {
        for (int op = 0; op < static_cast<int>(Op::Count); ++op) {
            for (bool forever : {false, true}) {
                for (int nth = 1;; ++nth) {
                    SCOPED_TRACE(std::string(name(Op(op))) + " call " + std::to_string(nth) +
                                 (forever ? " and later" : " only") + ", after " +
                                 std::to_string(priorSaves) + " saves");
                    ASSERT_LE(nth, 10) << "the fault never stops being hit";
                    // A new folder, I/O object and store for each attempt keep leftovers of one
                    // failed save out of the next.
                    TempDir dir;
                    const std::string path = dir.file("prefs.json");
                    FaultyIo io;
                    PreferenceStore store(path, io);
                    // With priorSaves = 2 the last save holds saves = 2 and 2000 letters under
                    // "old"; with 0 there is no file, and the old state is empty.
                    for (int i = 1; i <= priorSaves; ++i) {
                        store.setInt("saves", i);
                        store.setString("old", std::string(1000 * i, 'o'));
                        ASSERT_TRUE(store.save());
                    }
                    const Entries old = store.entries();
                    // One key changed, one deleted and one added, so a mix of old and new contents
                    // matches neither snapshot.
                    store.setInt("saves", 99);
                    store.deleteKey("old");
                    store.setFloat("new", 1.25f);
                    const Entries updated = store.entries();

                    io.failFrom(Op(op), nth, forever);
                    LogCapture log;
                    const bool saved = store.save();
                    // No failure means the save made fewer than nth calls of this kind. If it
                    // makes two, nth = 3 ends the loop.
                    if (io.failures() == 0) {
                        // Past the last such call: nothing more to try. (Every save makes each
                        // kind of call at least once.)
                        EXPECT_GT(nth, 1);
                        EXPECT_TRUE(saved);
                        EXPECT_TRUE(log.lines().empty());
                        EXPECT_TRUE(samePreferences(loadFresh(path), updated));
                        break;
                    }
                    EXPECT_FALSE(saved);
                    ASSERT_EQ(log.lines().size(), 1u);
                    EXPECT_TRUE(log.contains("Could not save preferences to " + path))
                        << log.lines().front();
                    // A failed save keeps the new values in memory while the disk still loads the
                    // old ones, which is why a plain retry is enough below.
                    EXPECT_TRUE(samePreferences(store.entries(), updated));
                    EXPECT_TRUE(samePreferences(loadFresh(path), old));

                    io.heal();
                    EXPECT_TRUE(store.save());
                    // Drops the lines logged so far, so the last check covers only the load after
                    // the successful retry.
                    log.clear();
                    EXPECT_TRUE(samePreferences(loadFresh(path), updated));
                    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
                }
            }
        }
    }
}

// A damaged file that cannot be renamed aside must not be overwritten by a save either.
TEST(PreferenceStoreFaultsTest, DamagedFileThatCannotBeMovedAsideIsNeverOverwritten) {
    TempDir dir;
    const std::string path = dir.file("prefs.json");
    {
        PreferenceStore store(path);
        store.setInt("level", 4);
        ASSERT_TRUE(store.save());
        ASSERT_TRUE(store.save()); // the backup holds level 4 too
    }
    // The temporary stream closes at the end of this statement, so the damage is on disk before
    // the next store loads.
    std::ofstream(path, std::ios::binary) << "garbage";

    FaultyIo io;
    // Armed before the store is constructed, because loading already tries to rename the damaged
    // file. Level 4 then has to come from the backup.
    io.failFrom(Op::Rename, 1, true);
    LogCapture log;
    PreferenceStore store(path, io);
    EXPECT_EQ(store.getInt("level"), 4);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("could not move " + path)) << log.lines().front();

    store.setInt("level", 5);
    EXPECT_FALSE(store.save());
    EXPECT_EQ(log.lines().size(), 2u);
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "garbage");

    io.heal();
    EXPECT_TRUE(store.save());
    EXPECT_EQ(PreferenceStore(path).getInt("level"), 5);
    // Searches by content, as the name given to the set-aside file is not assumed. The main file
    // loads level 5 by now, so the single match must be the file moved aside.
    int keptAside = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        std::ifstream file(entry.path(), std::ios::binary);
        keptAside += std::string(std::istreambuf_iterator<char>(file), {}) == "garbage";
    }
    EXPECT_EQ(keptAside, 1);
}

} // namespace
} // namespace rt
