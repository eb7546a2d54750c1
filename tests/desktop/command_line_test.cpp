// The game's command line, run as the real program: values read strictly, output files written
// whole or reported, a --prefs path that is not the game's refused untouched, and throwaway replay
// folders of killed runs removed at the next start.
#include "ReadOnlyFolder.h"
#include "RunGame.h"
#include "TempDir.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::Ran;
using testing_support::readAll;
using testing_support::runGame;
using testing_support::TempDir;

std::vector<std::string> leftovers(const std::string& dir, std::string_view part) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (e.path().filename().string().find(part) != std::string::npos) {
            out.push_back(e.path().filename().string());
        }
    }
    return out;
}

TEST(CommandLine, ABadValueIsNamedAndExitsWithTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{"--level", "1abc"}, "--level takes a level number from 1 to 999, not '1abc'"},
        {{"--level", "1.5"}, "not '1.5'"},
        {{"--level", "1e309"}, "not '1e309'"},
        {{"--level", " 3"}, "not ' 3'"},
        {{"--level", "0"}, "not '0'"},
        {{"--level", "1000"}, "not '1000'"},
        {{"--frames", "abc"}, "--frames takes a whole number of frames"},
        {{"--frames", "-5"}, "not '-5'"},
        {{"--frames", "2147483648"}, "not '2147483648'"},
        {{"--seed", "abc"}, "--seed takes a whole number"},
        {{"--seed", "-1"}, "not '-1'"},
        {{"--seed", "2^64"}, "not '2^64'"},
        {{"--seed", "18446744073709551616"}, "not '18446744073709551616'"},
        {{"--size", "720x"}, "--size takes WxH"},
        {{"--today", "2027-02-30"}, "--today takes a date YYYY-MM-DD from 1970 to 9999"},
        {{"--daily", "--level", "3"}, "--daily takes no --level"},
        {{"--replay", ""}, "--replay takes a name, not an empty word"},
        {{"--record", ""}, "--record takes a name"},
        {{"--screenshot", ""}, "--screenshot takes a name"},
        {{"--prefs", ""}, "--prefs takes a name"},
        {{"--assets", ""}, "--assets takes a name"},
        {{"--frames"}, "--frames needs a value"},
        {{"--fast"}, "unknown option '--fast'"},
    };
    TempDir scratch("command-line");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " '" + c.args[1] + "'" : ""));
        const Ran ran = runGame(scratch, c.args);
        EXPECT_EQ(ran.status, 2);
        EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
        EXPECT_EQ(ran.err.find("ran "), std::string::npos) << "the game ran anyway";
    }
    // The largest values are numbers still: they run.
    EXPECT_EQ(runGame(scratch, {"--frames", "0", "--seed", "18446744073709551615"}).status, 0);

    // A level the game does not have: the range is the store's own count of levels.
    const auto level = [&](const char* n, const std::string& prefs) {
        return runGame(scratch, {"--frames", "0", "--level", n, "--prefs", prefs});
    };
    const std::string prefs = scratch.file("prefs.json");
    EXPECT_EQ(level("90", prefs).status, 0);
    const Ran past = level("91", prefs);
    EXPECT_EQ(past.status, 2);
    EXPECT_NE(past.err.find("--level takes a level number from 1 to 90, not '91'"),
              std::string::npos)
        << past.err;
    {
        rt::PreferenceStore store(prefs);
        store.setInt("NumberOfLevel", 20);
        ASSERT_TRUE(store.save());
    }
    EXPECT_EQ(level("20", prefs).status, 0);
    EXPECT_NE(level("21", prefs).err.find("from 1 to 20, not '21'"), std::string::npos);
}

// What went wrong is said, on standard error, even without --log.
TEST(CommandLine, EachRefusalSaysWhatHappened) {
    TempDir scratch("command-line");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;
    };
    const std::vector<Case> cases = {
        {{"--prefs", scratch.file("no/such/prefs.json")}, 2, "does not exist"},
        {{"--prefs", "~/orchard/prefs.json"}, 2, "only where a shell expands it"},
        {{"--prefs", scratch.file("stdout.txt/prefs.json")}, 2, "is not a folder"},
        {{"--replay", scratch.file("missing.replay")}, 1, "missing.replay does not exist"},
        {{"--frames", "1", "--screenshot", scratch.file("no/such/shot.png")},
         1,
         "no/such/shot.png was not saved"},
    };
    std::ofstream(scratch.file("stdout.txt")) << "x"; // a file where a folder is named
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Ran ran = runGame(scratch, c.args, {.log = false});
        EXPECT_EQ(ran.status, c.status) << ran.err;
        EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
    }
    // Asked for help or the version beside other options, that is what is answered.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--level", "3", "--help"}, {"--prefs", "x", "-h"}}) {
        const Ran ran = runGame(scratch, args, {.log = false});
        EXPECT_EQ(ran.status, 0);
        EXPECT_TRUE(ran.out.starts_with("usage: orchard-chain")) << ran.out;
    }
    const Ran version = runGame(scratch, {"--version", "--level", "2"}, {.log = false});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("Orchard Chain")) << version.out;
}

// Mounts a tmpfs of 64 KiB in `dir` and fills it; false when this machine cannot (not root).
bool mountFullDisk(const std::string& dir) {
    if (::geteuid() != 0 || ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") != 0) {
        return false;
    }
    std::ofstream fill(dir + "/fill", std::ios::binary);
    const std::string block(4096, 'x');
    for (int i = 0; i < 32 && fill.write(block.data(), block.size()); ++i) {
    }
    return true;
}

TEST(CommandLine, AWriteThatFailsSaysSoExitsNonZeroAndLeavesNoPartialFile) {
    TempDir scratch("command-line");
    const std::string full = scratch.file("full");
    fs::create_directory(full);
    const bool haveFullDisk = mountFullDisk(full);
    struct Case {
        const char* option;
        std::string target;
        bool regular; // a file in a folder, which must not appear
    };
    std::vector<Case> cases = {
        {"--screenshot", "/dev/full", false},
        {"--record", "/dev/full", false},
        {"--screenshot", scratch.path(), false}, // a folder
    };
    if (haveFullDisk) {
        cases.push_back({"--screenshot", full + "/shot.png", true});
        cases.push_back({"--record", full + "/run.replay", true});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + c.target);
        const Ran ran = runGame(scratch, {"--level", "1", "--frames", "5", c.option, c.target});
        EXPECT_EQ(ran.status, 1);
        EXPECT_NE(ran.err.find(c.target), std::string::npos) << ran.err;
        if (c.regular) {
            EXPECT_FALSE(fs::exists(c.target));
            EXPECT_TRUE(leftovers(full, ".partial-").empty());
        }
    }
    if (haveFullDisk) {
        ::umount(full.c_str());
    }
    // With room, each lands whole under its own name and nothing else is left.
    const Ran ran =
        runGame(scratch, {"--level", "1", "--frames", "5", "--record", scratch.file("run.replay"),
                          "--screenshot", scratch.file("shot.png")});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(readAll(scratch.file("run.replay")).starts_with("OrchardReplay 1\n"));
    EXPECT_TRUE(readAll(scratch.file("shot.png")).starts_with("\x89PNG"));
    EXPECT_TRUE(leftovers(scratch.path(), ".partial-").empty());
}

ino_t inodeOf(const std::string& path) {
    struct stat info {};
    ::lstat(path.c_str(), &info);
    return info.st_ino;
}

// Run as root with "--prefs /dev/null" the game once renamed the machine's own /dev/null aside.
TEST(CommandLine, APrefsPathThatIsNotTheGamesIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* label;
        bool (*make)(const std::string&);
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; }},
        {"a folder", [](const std::string& p) { return fs::create_directory(p); }},
        {"a null device",
         [](const std::string& p) {
             return ::geteuid() == 0 && ::mknod(p.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
         }},
        {"somebody's notes",
         [](const std::string& p) { return static_cast<bool>(std::ofstream(p) << "notes\n"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir scratch("command-line");
        const std::string path = scratch.file("prefs");
        if (!c.make(path)) {
            continue;
        }
        const ino_t before = inodeOf(path);
        const Ran ran = runGame(scratch, {"--frames", "3", "--prefs", path});
        EXPECT_EQ(ran.status, 2);
        EXPECT_NE(ran.err.find("--prefs: " + path), std::string::npos) << ran.err;
        EXPECT_EQ(inodeOf(path), before);
        EXPECT_EQ(leftovers(scratch.path(), "prefs.").size(), 0u) << "something was set aside";
    }
}

// The default store's path in the save folder: the game plays on, saves nothing, says so once.
TEST(CommandLine, APipeAtTheDefaultStorePathIsLeftAloneAndTheGamePlaysOn) {
    TempDir scratch("command-line");
    const std::string folder = scratch.file("data/orchard-chain");
    fs::create_directories(folder);
    const std::string path = folder + "/prefs.json";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const Ran ran = runGame(scratch, {"--frames", "30"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(leftovers(folder, "prefs.json").size(), 1u);
    // Said once in the log, and once to the player.
    for (const char* said :
         {"it is left alone and this run saves nothing", "progress cannot be saved"}) {
        std::size_t lines = 0;
        for (std::size_t at = ran.err.find(said); at != std::string::npos;
             at = ran.err.find(said, at + 1)) {
            ++lines;
        }
        EXPECT_EQ(lines, 1u) << said << "\n" << ran.err;
    }
}

pid_t endedProcess() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

// They all sit in one folder of the game's own, and only that folder is read: the temporary
// folder's own entries are never the game's to remove, whatever their names.
TEST(CommandLine, ThrowawayReplayFoldersOfKilledRunsGoAtTheNextStart) {
    TempDir scratch("command-line");
    const std::string parent = scratch.file("orchard-chain." + std::to_string(::geteuid()));
    fs::create_directory(parent);
    // The process id in a name says nothing: a live run's id may have ended here (it runs in
    // another PID namespace), a dead run's may name a live process. The lock on "held" decides.
    const std::string ended = std::to_string(endedProcess());
    const std::string self = std::to_string(::getpid());
    struct Case {
        std::string name;
        enum { Unlocked, Locked, NoLockNew, NoLockOld } held;
        bool kept;
    };
    const std::vector<Case> cases = {
        {"orchard-replay-" + ended + "-aaaaaa", Case::Unlocked, false},
        {"orchard-replay-" + self + "-bbbbbb", Case::Unlocked, false},
        {"orchard-replay-" + ended + "-cccccc", Case::Locked, true},
        {"orchard-replay-" + ended + "-dddddd", Case::NoLockNew, true},
        {"orchard-replay-" + ended + "-eeeeee", Case::NoLockOld, false},
        {"orchard-replay-notes", Case::Unlocked, true},
    };
    std::vector<int> locks;
    for (const Case& c : cases) {
        const std::string dir = parent + "/" + c.name;
        fs::create_directory(dir);
        std::ofstream(dir + "/prefs.json") << "x";
        if (c.held == Case::Unlocked || c.held == Case::Locked) {
            const int fd = ::open((dir + "/held").c_str(), O_RDWR | O_CREAT, 0600);
            if (c.held == Case::Locked) {
                ASSERT_EQ(::flock(fd, LOCK_EX), 0);
                locks.push_back(fd);
            } else {
                ::close(fd);
            }
        }
        if (c.held == Case::NoLockOld) {
            fs::last_write_time(dir, fs::file_time_type::clock::now() - std::chrono::minutes(5));
        }
    }
    const std::string outside = scratch.file(cases[0].name);
    fs::create_directory(outside);
    std::ofstream(parent + "/notes.txt") << "x";
    const Ran ran =
        runGame(scratch, {"--replay", ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay",
                          "--frames", "10"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    for (const Case& c : cases) {
        EXPECT_EQ(fs::exists(parent + "/" + c.name), c.kept) << c.name;
    }
    EXPECT_TRUE(fs::exists(outside));
    EXPECT_TRUE(fs::exists(parent + "/notes.txt"));
    // And the run's own folder went with it.
    EXPECT_EQ(leftovers(parent, "orchard-replay-").size(), 3u);
    for (int fd : locks) {
        ::close(fd);
    }
}

// A scratch parent that cannot be written is passed over for the temporary folder itself.
TEST(CommandLine, AReadOnlyScratchParentIsPassedOver) {
    TempDir scratch("command-line");
    const std::string parent = scratch.file("orchard-chain." + std::to_string(::geteuid()));
    fs::create_directory(parent);
    Ran ran;
    {
        const testing_support::ReadOnlyFolder readOnly(parent);
        if (!readOnly.ok()) {
            GTEST_SKIP() << "no way to make a folder read-only here";
        }
        ran =
            runGame(scratch, {"--replay", ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay",
                              "--frames", "10"});
    }
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.err.find("no temporary folder"), std::string::npos) << ran.err;
    EXPECT_TRUE(leftovers(scratch.path(), "orchard-replay-").empty());
}

// A parent by that name that is not a real folder of this user's is not used, nor read.
TEST(CommandLine, AParentThatIsALinkIsNeitherReadNorUsed) {
    TempDir scratch("command-line");
    const std::string elsewhere = scratch.file("elsewhere");
    fs::create_directory(elsewhere);
    const std::string kept =
        elsewhere + "/orchard-replay-" + std::to_string(endedProcess()) + "-abcdef";
    fs::create_directory(kept);
    fs::create_directory_symlink(elsewhere,
                                 scratch.file("orchard-chain." + std::to_string(::geteuid())));
    const Ran ran =
        runGame(scratch, {"--replay", ORCHARD_SOURCE_DIR "/tests/fixtures/wild-cascade.replay",
                          "--frames", "10"});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(fs::exists(kept));
    EXPECT_EQ(leftovers(elsewhere, "orchard-replay-").size(), 1u);
}

} // namespace

namespace {

// A pipe in place of a picture, a sound or a font of the assets folder is passed over like a
// file that is missing: the game draws (or plays) without it, instead of waiting on the pipe for
// ever.
TEST(AssetFiles, APipeInTheAssetsIsPassedOver) {
    TempDir scratch("asset-pipe");
    const std::string assets = scratch.file("assets");
    fs::copy(ORCHARD_BINARY_DIR "/assets", assets, fs::copy_options::recursive);
    for (const auto& entry : fs::recursive_directory_iterator(assets)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("atlas-") || name.ends_with(".ttf")) {
            fs::remove(entry.path());
            ASSERT_EQ(::mkfifo(entry.path().c_str(), 0600), 0) << entry.path();
        }
    }
    const Ran ran = runGame(scratch,
                            {"--level", "1", "--frames", "30", "--assets", assets, "--screenshot",
                             scratch.file("shot.png")},
                            {.deadlineSeconds = 60});
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.err.find(".png is not a regular file"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find(".ttf is not a regular file"), std::string::npos) << ran.err;
}

} // namespace

namespace {

// --daily --today DATE deals that day's board whatever the launch's seed, with the day's target;
// the next day deals another.
TEST(CommandLine, DailyDealsTheBoardOfTheDateWhateverTheSeed) {
    TempDir scratch("daily-board");
    const auto firstBoard = [&](const char* day, const char* seed) {
        const Ran ran = runGame(
            scratch, {"--daily", "--today", day, "--seed", seed, "--frames", "3", "--print-board"});
        EXPECT_EQ(ran.status, 0) << ran.err;
        return ran.out.substr(0, ran.out.find("\n", ran.out.find("0 |")));
    };
    const std::string board = firstBoard("2027-01-03", "1");
    EXPECT_NE(board.find("target=2750 state=0"), std::string::npos) << board;
    EXPECT_EQ(firstBoard("2027-01-03", "99").substr(board.find('\n')),
              board.substr(board.find('\n')));
    EXPECT_NE(firstBoard("2027-01-04", "1").substr(board.find('\n')),
              board.substr(board.find('\n')));
}

} // namespace
