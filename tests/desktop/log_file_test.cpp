// The log goes to log.txt beside the preference file, with the runs before it kept, and to
// standard error only with --log: a play prints nothing unless asked. Files at the log's names
// that the game did not write are never moved or overwritten.
#include "RunGame.h"
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::Ran;
using testing_support::readAll;
using testing_support::runGame;
using testing_support::TempDir;

constexpr const char* kFirstLine = "orchard-chain log";

TEST(LogFile, APlayPrintsOnlyWhatWasAskedForAndLogsToTheSaveFolder) {
    TempDir scratch("log-file");
    const std::string saveFolder = scratch.file("data/orchard-chain");
    struct Case {
        const char* label;
        std::vector<std::string> args;
        bool log;
        const char* out; // on standard output; null: nothing at all
        const char* err; // on standard error; null: nothing at all
    };
    const Case cases[] = {
        {"a play", {"--frames", "5"}, false, nullptr, nullptr},
        {"a play of a level", {"--level", "1", "--frames", "5"}, false, nullptr, nullptr},
        {"the board asked for",
         {"--level", "1", "--frames", "5", "--print-board"},
         false,
         "board 0 ",
         nullptr},
        {"the log asked for", {"--frames", "5"}, true, nullptr, "seed "},
        {"a replay",
         {"--replay", ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay"},
         false,
         "replay: frames=",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Ran ran = runGame(scratch, c.args, {.log = c.log});
        EXPECT_EQ(ran.status, 0) << ran.err;
        if (c.out) {
            EXPECT_TRUE(ran.out.starts_with(c.out)) << ran.out;
            EXPECT_EQ(ran.out.find("seed "), std::string::npos) << ran.out;
        } else {
            EXPECT_EQ(ran.out, "");
        }
        if (c.err) {
            EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
        } else {
            EXPECT_EQ(ran.err, "");
        }
        const std::string logged = readAll(saveFolder + "/log.txt");
        EXPECT_TRUE(logged.starts_with(kFirstLine)) << logged;
        EXPECT_NE(logged.find("\nseed "), std::string::npos) << logged;
    }
    // With --prefs, beside that file.
    const Ran ran =
        runGame(scratch, {"--frames", "5", "--prefs", scratch.file("prefs.json")}, {.log = false});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(readAll(scratch.file("log.txt")).find("\nseed "), std::string::npos);
}

TEST(LogFile, TheLastThreeRunsAreKept) {
    TempDir scratch("log-file");
    for (int seed = 1; seed <= 6; ++seed) {
        ASSERT_EQ(runGame(scratch, {"--frames", "1", "--seed", std::to_string(seed), "--prefs",
                                    scratch.file("prefs.json")})
                      .status,
                  0);
    }
    const std::pair<const char*, int> kept[] = {
        {"log.txt", 6}, {"log.1.txt", 5}, {"log.2.txt", 4}, {"log.3.txt", 3}};
    for (const auto& [name, seed] : kept) {
        SCOPED_TRACE(name);
        EXPECT_NE(readAll(scratch.file(name)).find("\nseed " + std::to_string(seed) + " "),
                  std::string::npos);
    }
    EXPECT_FALSE(fs::exists(scratch.file("log.4.txt")));
}

TEST(LogFile, FilesTheGameDidNotWriteAreLeftAsTheyAre) {
    TempDir scratch("log-file");
    const std::string prefs = scratch.file("prefs.json");
    const auto run = [&] { return runGame(scratch, {"--frames", "1", "--prefs", prefs}); };
    ASSERT_EQ(run().status, 0);
    ASSERT_EQ(run().status, 0);
    // Somebody's notes among the older logs: they stay; the newer logs move around them.
    std::ofstream(scratch.file("log.2.txt")) << "my notes\n";
    const std::string previous = readAll(scratch.file("log.txt"));
    ASSERT_EQ(run().status, 0);
    EXPECT_EQ(readAll(scratch.file("log.2.txt")), "my notes\n");
    EXPECT_EQ(readAll(scratch.file("log.1.txt")), previous);

    // Somebody's log.txt, or a link at its name: untouched, the run goes on without a log file.
    fs::rename(scratch.file("log.txt"), scratch.file("log.1.txt"));
    std::ofstream(scratch.file("log.txt")) << "my own log\n";
    std::ofstream(scratch.file("target")) << "linked\n";
    for (const char* label : {"a file", "a link"}) {
        SCOPED_TRACE(label);
        const std::string before = readAll(scratch.file("log.1.txt"));
        const Ran ran = run();
        EXPECT_EQ(ran.status, 0) << ran.err;
        EXPECT_NE(ran.err.find("is not the game's log"), std::string::npos) << ran.err;
        EXPECT_EQ(readAll(scratch.file("log.1.txt")), before);
        fs::remove(scratch.file("log.txt"));
        fs::create_symlink(scratch.file("target"), scratch.file("log.txt"));
    }
    EXPECT_EQ(readAll(scratch.file("target")), "linked\n");
    EXPECT_TRUE(fs::is_symlink(scratch.file("log.txt")));
}

// The last run's log stays when it cannot move along to log.1.txt (somebody's file there): this
// run's log follows it in log.txt. A replay, which plays on a throwaway store, writes no log in
// the folder of a --prefs it does not use.
TEST(LogFile, ALogThatCannotMoveAlongIsKeptAndAReplayLogsOnlyWhereItPlays) {
    TempDir scratch("log-file");
    const std::string prefs = scratch.file("prefs.json");
    const auto run = [&] { return runGame(scratch, {"--frames", "1", "--prefs", prefs}); };
    ASSERT_EQ(run().status, 0);
    std::ofstream(scratch.file("log.1.txt")) << "my notes\n";
    const std::string previous = readAll(scratch.file("log.txt"));
    ASSERT_EQ(run().status, 0);
    EXPECT_EQ(readAll(scratch.file("log.1.txt")), "my notes\n");
    const std::string now = readAll(scratch.file("log.txt"));
    EXPECT_TRUE(now.starts_with(previous)) << now;
    EXPECT_GT(now.size(), previous.size());

    const std::string notes = scratch.file("notes");
    fs::create_directory(notes);
    const Ran ran =
        runGame(scratch, {"--replay", ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay",
                          "--frames", "5", "--prefs", notes + "/notes.txt"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_FALSE(fs::exists(notes + "/log.txt"));
    EXPECT_TRUE(fs::exists(scratch.file("data/orchard-chain/log.txt")));
}

// A line the player needs is said even when the log is not asked for. The window opens its
// sound device after its first frame, while it loads the rest (at least one item a frame), so
// the run is long enough for every item whatever the machine's speed.
TEST(LogFile, NoSoundDeviceIsSaidOnStandardErrorAlways) {
    TempDir scratch("log-file");
    const Ran ran = runGame(scratch, {"--frames", "120", "--prefs", scratch.file("prefs.json")},
                            {.log = false, .headless = false, .audioDriver = "no-such-driver"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.err.find("No sound device"), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "");
}

} // namespace
