// Everything the game reads from a path — replays and the asset lists, like the store — is read
// only when it is a regular file, and only up to a limit: a pipe does not block, an endless
// device or a huge file does not fill the memory, and each says what happened in one line.
#include "TempDir.h"
#include "runtime/AtlasManifest.h"
#include "runtime/Audio.h"
#include "runtime/AudioManifest.h"
#include "runtime/FileIo.h"
#include "runtime/Log.h"
#include "runtime/Replay.h"
#include "runtime/Sprite.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace rt {
namespace {

namespace fs = std::filesystem;

struct Hostile {
    const char* label;
    // Makes the thing at the path; false when this machine cannot (devices need root).
    std::function<bool(const std::string&)> make;
    const char* logged;
};

std::vector<Hostile> hostileFiles(std::size_t limit) {
    return {
        {"a pipe", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
         "not a regular file"},
        {"a folder", [](const std::string& p) { return fs::create_directory(p); },
         "not a regular file"},
        {"an endless device",
         [](const std::string& p) {
             return ::geteuid() == 0 &&
                    ::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 5)) == 0; // like /dev/zero
         },
         "not a regular file"},
        {"a file past the limit",
         [limit](const std::string& p) {
             std::ofstream{p};
             fs::resize_file(p, limit + 1); // sparse
             return true;
         },
         "larger than any file the game reads"},
    };
}

TEST(BoundedReads, ReplaysAndAssetListsRefuseWhatIsNotAFileOrTooLarge) {
    struct Reader {
        const char* label;
        std::size_t limit;
        std::function<bool(const std::string&)> read;
    };
    const std::vector<Reader> readers = {
        {"replay", kReplayMaxBytes, [](const std::string& p) { return readReplay(p).has_value(); }},
        {"atlas manifest", kMaxManifestBytes,
         [](const std::string& p) {
             SpriteLibrary library;
             std::vector<std::string> pages;
             return loadAtlasManifest(p, library, pages);
         }},
        {"sound list", kMaxManifestBytes,
         [](const std::string& p) {
             AudioLibrary library;
             AudioFiles files;
             return loadAudioManifest(p, library, files);
         }},
    };
    for (const Reader& reader : readers) {
        for (const Hostile& hostile : hostileFiles(reader.limit)) {
            SCOPED_TRACE(std::string(reader.label) + " from " + hostile.label);
            testing_support::TempDir dir("bounded-reads");
            const std::string path = dir.file("input");
            if (!hostile.make(path)) {
                continue;
            }
            LogCapture log;
            EXPECT_FALSE(reader.read(path));
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].find(hostile.logged), std::string::npos) << log.lines()[0];
            EXPECT_NE(log.lines()[0].find(path), std::string::npos) << log.lines()[0];
        }
    }
}

TEST(BoundedReads, AReplayOfMoreFramesThanAnyRunIsRejected) {
    std::string text = "OrchardReplay 1\nseed 7\nlevel 1\nFT 0\nscreen 720 1280\n";
    for (std::size_t i = 0; i < kReplayMaxFrames; ++i) {
        text += "0 - 0 0\n";
    }
    {
        LogCapture log;
        const auto replay = parseReplay(text, "long");
        ASSERT_TRUE(replay);
        EXPECT_EQ(replay->frames.size(), kReplayMaxFrames);
    }
    text += "0 - 0 0\n";
    LogCapture log;
    EXPECT_FALSE(parseReplay(text, "longer"));
    EXPECT_EQ(log.count("more than 1000000 frames"), 1) << log.lines().front();
}

TEST(BoundedReads, AFileThatGrowsPastItsSizeIsStillCutAtTheLimit) {
    // The kernel's own files say they are empty and read on: the limit holds while reading.
    std::string contents;
    const std::error_code error = posixFileIo().readFile("/proc/self/maps", contents, 16);
    EXPECT_EQ(error, FileError::tooLarge);
    EXPECT_TRUE(contents.empty());
    EXPECT_FALSE(posixFileIo().readFile("/proc/self/maps", contents, kMaxManifestBytes));
    EXPECT_FALSE(contents.empty());
}

} // namespace
} // namespace rt
