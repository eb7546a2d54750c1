// Progress that cannot be saved is told to the player, once, on standard error and on the screen,
// whatever the cause: a folder that cannot be written (the log there fails too), a full disk, a
// limit on the size of files (which once ended the game by its signal, mid-save). The store is
// left as it was.
#include "ReadOnlyFolder.h"
#include "RunGame.h"
#include "TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/mount.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using testing_support::Ran;
using testing_support::runGame;
using testing_support::TempDir;

int count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// The notice's strip sits across the top of the screen: a dark band left of its words.
bool stripShown(const std::string& png) {
    SDL_Surface* shot = IMG_Load(png.c_str());
    if (shot == nullptr) {
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    const float k = static_cast<float>(rgba->w) / 720.0f;
    const int x = static_cast<int>(30.0f * k);
    const int y = static_cast<int>(182.0f * k);
    const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    const bool dark = p[0] < 80 && p[1] < 60 && p[2] < 50;
    SDL_FreeSurface(rgba);
    return dark;
}

TEST(SaveFailure, IsToldOnceOnStandardErrorAndOnTheScreen) {
    TempDir scratch("save-failure");
    const std::string folder = scratch.file("saves");
    fs::create_directory(folder);
    const std::string shot = scratch.file("shot.png");
    Ran ran;
    {
        const testing_support::ReadOnlyFolder readOnly(folder);
        if (!readOnly.ok()) {
            GTEST_SKIP() << "no way to make a folder read-only here";
        }
        ran = runGame(scratch,
                      {"--frames", "90", "--prefs", folder + "/prefs.json", "--screenshot", shot},
                      {.log = false});
    }
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(count(ran.err, "progress cannot be saved"), 1) << ran.err;
    EXPECT_NE(ran.err.find("its folder cannot be written"), std::string::npos) << ran.err;
    EXPECT_TRUE(stripShown(shot));
    EXPECT_TRUE(fs::is_empty(folder));

    // Saves that work draw no strip.
    ASSERT_EQ(
        runGame(scratch,
                {"--frames", "90", "--prefs", scratch.file("prefs.json"), "--screenshot", shot},
                {.log = false})
            .status,
        0);
    EXPECT_FALSE(stripShown(shot));
}

TEST(SaveFailure, AFileSizeLimitFailsTheSaveInsteadOfEndingTheGame) {
    TempDir scratch("save-failure");
    // Room for the log's first lines, not for the store (over 17 KB).
    const Ran ran = runGame(scratch, {"--frames", "30", "--prefs", scratch.file("prefs.json")},
                            {.log = false, .fileSizeLimit = 8192});
    EXPECT_EQ(ran.status, 0) << "ended by a signal? " << ran.err;
    EXPECT_NE(ran.err.find("progress cannot be saved"), std::string::npos) << ran.err;
    EXPECT_NE(ran.err.find("a file size limit stops it"), std::string::npos) << ran.err;
    EXPECT_FALSE(fs::exists(scratch.file("prefs.json")));
}

// A full disk, where this machine can make one (root mounts a small tmpfs and fills it).
TEST(SaveFailure, AFullDiskIsNamed) {
    TempDir scratch("save-failure");
    const std::string full = scratch.file("full");
    fs::create_directory(full);
    if (::geteuid() != 0 || ::mount("tmpfs", full.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no small disk to fill here";
    }
    {
        std::ofstream fill(full + "/fill", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 32 && fill.write(block.data(), block.size()); ++i) {
        }
    }
    const Ran ran =
        runGame(scratch, {"--frames", "30", "--prefs", full + "/prefs.json"}, {.log = false});
    ::umount(full.c_str());
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_NE(ran.err.find("the disk is full"), std::string::npos) << ran.err;
}

} // namespace
