// --version prints the game's version and the commit it was built from, and the same line opens
// every log (the window's title carries it too: tests/desktop/window_smoke.sh).
#include "RunGame.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using testing_support::Ran;
using testing_support::readAll;
using testing_support::runGame;
using testing_support::TempDir;

TEST(Version, PrintedAloneAndOpeningTheLog) {
    TempDir scratch("version");
    const Ran printed = runGame(scratch, {"--version"}, {.log = false, .headless = false});
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.err, "");
    // "Orchard Chain <version> (commit <git describe's name, or unknown>)"
    const std::string head = "Orchard Chain " ORCHARD_VERSION " (commit ";
    ASSERT_TRUE(printed.out.starts_with(head) && printed.out.ends_with(")\n")) << printed.out;
    const std::string commit =
        printed.out.substr(head.size(), printed.out.size() - head.size() - 2);
    EXPECT_FALSE(commit.empty());
    EXPECT_EQ(commit.find_first_not_of("0123456789abcdefghijklmnopqrstuvwxyz"
                                       "ABCDEFGHIJKLMNOPQRSTUVWXYZ._+-"),
              std::string::npos)
        << printed.out;

    const Ran ran = runGame(scratch, {"--frames", "1", "--prefs", scratch.file("prefs.json")});
    ASSERT_EQ(ran.status, 0) << ran.err;
    EXPECT_TRUE(readAll(scratch.file("log.txt")).starts_with("orchard-chain log " + printed.out))
        << readAll(scratch.file("log.txt"));
}

} // namespace
