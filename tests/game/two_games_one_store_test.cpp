// Two games on one player's progress, each in a process of its own, as a window and a headless
// run beside it: both have loaded the store before either plays, then each wins a different
// level and quits. Both wins are kept, every time: not by the luck of who saved last.
#include "TempDir.h"
#include "headless/HeadlessRunner.h"
#include "play/PlayStart.h"
#include "play/Timer.h"
#include "progress/LevelRecords.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "scenes/PlayScene.h"
#include "session/Context.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testing_support::TempDir;

// The child's side: opens `level` on the shared store, says it has loaded, waits for the word to
// play, wins it with three stars and quits. Its exit status says how far it got.
[[noreturn]] void winInChild(const std::string& prefs, int level, int loaded, int go) {
    rt::setLogEcho(false);
    int status = 1;
    {
        rt::HeadlessRunner run(
            {.engine = {.prefsFile = prefs, .prefsMerge = LevelRecords::MergeRecord},
             .buildsDrawList = false});
        run.engine().prefs().setInt(Timer::FT, 1);
        scenes::registerPlayScene(run.world());
        scenes::registerLevelStartScene(run.world(), level);
        run.open(scenes::kLevelStartScene);
        for (int i = 0;
             i < 600 && !(game::play().ticking() && game::play().state() == PlaySession::kPlaying);
             ++i) {
            run.step();
        }
        char byte = 'l';
        if (write(loaded, &byte, 1) == 1 && read(go, &byte, 1) == 1) {
            game::play().setScore(game::play().target() + Timer::THREE_STAR_MARGIN);
            for (int i = 0; i < 60 * 200 && game::play().state() == PlaySession::kPlaying; ++i) {
                run.step();
            }
            status = game::play().state() == PlaySession::kWon ? 0 : 2;
        }
        run.engine().quit();
    }
    _exit(status);
}

TEST(TwoGamesOneStore, EachKeepsTheWinTheOtherSavedMeanwhile) {
    for (int trial = 0; trial < 5; ++trial) {
        SCOPED_TRACE(trial);
        TempDir dir("orchard-two-games");
        const std::string prefs = dir.file("prefs.json");
        {
            rt::HeadlessRunner first({.engine = {.prefsFile = prefs}});
            LevelRecords::defaultMap();
        }
        int loaded[2], go[2];
        ASSERT_EQ(pipe(loaded), 0);
        ASSERT_EQ(pipe(go), 0);
        pid_t children[2];
        for (int i = 0; i < 2; ++i) {
            children[i] = fork();
            ASSERT_GE(children[i], 0);
            if (children[i] == 0) {
                winInChild(prefs, i + 1, loaded[1], go[0]);
            }
        }
        char byte = 0;
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(read(loaded[0], &byte, 1), 1);
        }
        for (int i = 0; i < 2; ++i) {
            ASSERT_EQ(write(go[1], "g", 1), 1);
        }
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        }
        for (int fd : {loaded[0], loaded[1], go[0], go[1]}) {
            close(fd);
        }

        const rt::PreferenceStore saved(prefs);
        for (int level : {1, 2}) {
            EXPECT_EQ(saved.getInt(LevelRecords::KeyOf(LevelRecords::STARS_, level)), 3) << level;
            EXPECT_GE(saved.getInt(LevelRecords::KeyOf(LevelRecords::HIGH_SCORE_, level)),
                      LevelRecords::DefaultTarget(level) + Timer::THREE_STAR_MARGIN)
                << level;
            EXPECT_EQ(saved.getString(LevelRecords::KeyOf(LevelRecords::LOCKED_, level + 1)), "1")
                << level;
        }
    }
}

} // namespace
