// The replay file: what the recorder writes reads back bit for bit, and no bytes crash the
// reader or slip past it without one log line.
#include "../../fuzz/replay_check.h"
#include "TempDir.h"
#include "runtime/Log.h"
#include "runtime/Replay.h"
#include "runtime/ReplayRecorder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace rt {
namespace {

namespace fs = std::filesystem;
using fuzzing::sameBits;
using fuzzing::writeReplay;

// Replays are built in memory with frame(), turned into text by writeReplay or into a file by
// ReplayRecorder, and taken back through parseReplay or readReplay. Tests that care about logging
// create a LogCapture before the call and count its lines, so an extra message fails them just as
// a missing one does. The last test gives stored files, read whole in binary mode, to the checker
// in the fuzz folder, and so needs the source tree where it was compiled.
std::string readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each flag is one letter looked up anywhere in the string, so order does not matter and unknown
// letters are ignored. The default size equals the header size used in these tests, so a frame
// that does not name a size causes no screen change at the start.
ReplayFrame frame(double seconds, Vec2 at, std::string_view flags = "", int w = 648, int h = 1152) {
    ReplayFrame f{
        .input = {.seconds = seconds, .pointerPosition = at}, .screenWidth = w, .screenHeight = h};
    f.input.pointerWentDown = flags.find('D') != std::string_view::npos;
    f.input.pointerWentUp = flags.find('U') != std::string_view::npos;
    f.input.pointerHeld = flags.find('H') != std::string_view::npos;
    f.input.backKeyWentDown = flags.find('B') != std::string_view::npos;
    f.wentToBackground = flags.find('G') != std::string_view::npos;
    return f;
}

// Durations and positions whose decimal forms are long, tiny, huge or signed, every flag, and
// screen changes including one back to the starting size.
Replay awkwardReplay() {
    Replay r;
    // The largest seed does not fit a signed 64-bit number, and the negative flag shows that FT
    // takes a sign although a seed of -7 is rejected below.
    r.header = {.seed = std::numeric_limits<std::uint64_t>::max(),
                .level = 90,
                .firstTimeFlag = -7,
                .screenWidth = 648,
                .screenHeight = 1152};
    // 0.1 + 0.2 is 0.30000000000000004, which needs all 17 digits to come back exactly. -0.0f
    // equals 0.0f under ==, so only a comparison of bits notices a lost sign. Adding or removing a
    // frame also changes the count of six expected from the recorder.
    r.frames = {
        frame(1.0 / 60.0, {0.0f, 0.0f}),
        frame(0.1 + 0.2, {1.0f / 3.0f, -0.0f}, "DH"),
        frame(std::numeric_limits<double>::denorm_min(), {123456.789f, 1e-30f}, "H"),
        frame(1e300, {-5.5f, 7.0f}, "UB", 720, 1280),
        frame(0.0, {-5.5f, 7.0f}, "G", 720, 1280),
        frame(-0.25, {3.0f, 4.0f}, "DUHBG", 648, 1152),
    };
    return r;
}

TEST(ReplayFile, WhatTheRecorderWritesReadsBackBitForBit) {
    testing_support::TempDir dir("replay-file");
    const Replay written = awkwardReplay();
    {
        // The inner block ends the recorder's life before the file is read.
        ReplayRecorder out(dir.file("run.replay"), written.header);
        ASSERT_TRUE(out.ok());
        for (const ReplayFrame& f : written.frames) {
            out.add(f);
        }
        EXPECT_TRUE(out.finish());
        EXPECT_EQ(out.frames(), 6);
    }
    // Capturing starts after the writing, so the empty log speaks for the reader alone.
    LogCapture log;
    const std::optional<Replay> read = readReplay(dir.file("run.replay"));
    ASSERT_TRUE(read);
    EXPECT_TRUE(sameBits(*read, written));
    EXPECT_TRUE(log.lines().empty());
}

TEST(ReplayFile, LinesAreShortAndReadable) {
    Replay r;
    r.header = {.seed = 7, .level = 1, .screenWidth = 648, .screenHeight = 1152};
    r.frames = {frame(1.0 / 60.0, {0.0f, 0.0f}), frame(0.016712, {324.0f, 576.5f}, "DH"),
                frame(0.0166, {331.0f, 590.0f}, "U", 720, 1280),
                frame(0.0166, {331.0f, 590.0f}, "BG", 720, 1280)};
    // A frame without flags gets a dash, which keeps the columns in place. The size is written
    // only when it differs from the frame before: the third frame changes to 720 by 1280 and says
    // so, the fourth has the same size and does not.
    EXPECT_EQ(writeReplay(r), "OrchardReplay 1\n"
                              "seed 7\n"
                              "level 1\n"
                              "FT 0\n"
                              "screen 648 1152\n"
                              "0.016666666666666666 - 0 0\n"
                              "0.016712 DH 324 576.5\n"
                              "0.0166 U 331 590 screen 720 1280\n"
                              "0.0166 BG 331 590\n");
}

TEST(ReplayFile, BadFilesAreRejectedWithOneLineNamingFileAndLine) {
    const std::string header = "OrchardReplay 1\nseed 7\nlevel 1\nFT 0\nscreen 648 1152\n";
    // The line is the one where reading fails, not the one left out: without FT, the screen line
    // stands fourth and is named. Bad frame lines end in a newline on purpose, since an unfinished
    // last line is dropped instead of rejecting the file.
    const struct {
        std::string text;
        int line;
    } cases[] = {
        {"", 1},
        {"\n\n\n\n\n", 1},
        {"OrchardPrefs 1 2 3\n", 1},
        {"OrchardReplay 2\nseed 7\nlevel 1\nFT 0\nscreen 648 1152\n", 1},
        {"OrchardReplay 1\nseed -7\nlevel 1\nFT 0\nscreen 648 1152\n", 2},
        {"OrchardReplay 1\nseed 7\nlevel one\nFT 0\nscreen 648 1152\n", 3},
        {"OrchardReplay 1\nseed 7\nlevel 1\nscreen 648 1152\n", 4},
        {"OrchardReplay 1\nseed 7\nlevel 1\nFT 0\nscreen 0 1152\n", 5},
        // Beyond what --size allows: SDL's software renderer fails inside on such a screen.
        {"OrchardReplay 1\nseed 7\nlevel 1\nFT 0\nscreen 32768 1152\n", 5},
        {"OrchardReplay 1\nseed 7\nlevel 1\nFT 0\nscreen 648 16385\n", 5},
        {"OrchardReplay 1\nseed 7\nlevel 1\nFT 0\n", 5},
        {"OrchardReplay 1\nseed 7\nlev", 3}, // cut off inside the header
        {header + "0.016 - 1 2\n0.016 UD 1 2\n", 7},
        {header + "0.016 DD 1 2\n", 6},
        {header + "0.016 x 1 2\n", 6},
        {header + "nan - 1 2\n", 6},
        {header + "inf - 1 2\n", 6},
        {header + "0.016 - 1e39 2\n", 6},
        {header + "0.016 - 1 2 3\n", 6},
        {header + "0.016 - 1\n", 6},
        {header + "0.016 - 1 2 size 720 1280\n", 6},
        {header + "0.016 - 1 2 screen 720 99999\n", 6},
        {header + "0.016 - 1 2 screen 16385 720\n", 6},
        {header + "\n", 6},
        {header + "0x1p-6 - 1 2\n", 6},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_FALSE(parseReplay(c.text, "bad.replay")) << c.text;
        ASSERT_EQ(log.lines().size(), 1u) << c.text;
        EXPECT_NE(log.lines()[0].find("bad.replay"), std::string::npos) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find("line " + std::to_string(c.line) + ":"), std::string::npos)
            << c.text << " -> " << log.lines()[0];
    }
}

TEST(ReplayFile, ACutOffRecordingPlaysItsWholeFrames) {
    const std::string whole = writeReplay(awkwardReplay());
    // The first frame lasts 1/60 s and is written as 0.01666..., so this finds the newline that
    // closes the header; adding one gives the offset of the first frame. Changing that frame's
    // duration in awkwardReplay() breaks the search.
    const std::size_t headerEnd = whole.find("\n0.016") + 1;
    // Every length a crash could leave: inside the header the file is rejected, after it the
    // frames whose lines are whole are kept.
    for (std::size_t size = 0; size <= whole.size(); ++size) {
        const std::string_view prefix(whole.data(), size);
        LogCapture log;
        const std::optional<Replay> read = parseReplay(prefix, "cut.replay");
        ASSERT_LE(log.lines().size(), 1u) << size;
        if (size < headerEnd) {
            EXPECT_FALSE(read) << size;
            continue;
        }
        ASSERT_TRUE(read) << size;
        // Only frames closed by a newline count. A line cut from 576.5 to 576 would still look
        // like a valid number, so the missing newline is what tells that it is incomplete.
        const auto wholeLines = static_cast<std::size_t>(
            std::count(prefix.begin() + static_cast<long>(headerEnd), prefix.end(), '\n'));
        EXPECT_EQ(read->frames.size(), wholeLines) << size;
        // Size 0 has already left through the header branch, so back() is not called on an empty
        // view.
        const bool cut = prefix.back() != '\n';
        EXPECT_EQ(log.count("cut-off line"), cut ? 1 : 0) << size;
    }
}

TEST(ReplayFile, MissingAndUnwritableFilesLogAndGoOn) {
    testing_support::TempDir dir("replay-file");
    LogCapture log;
    EXPECT_FALSE(readReplay(dir.file("absent.replay")));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("absent.replay"), std::string::npos);

    // The folder does not exist, so opening fails. The recorder must still accept add() and
    // finish(), count no frame, and log one line in all, which makes two with the missing file
    // above.
    ReplayRecorder out(dir.file("no-such-folder/run.replay"), {});
    EXPECT_FALSE(out.ok());
    out.add(frame(0.016, {1.0f, 2.0f}));
    EXPECT_FALSE(out.finish());
    EXPECT_EQ(out.frames(), 0);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST(ReplayFile, SeedsAndEveryInputTheFuzzerFoundPass) {
    // Three steps up from this source file: runtime, tests, then the root that holds the fuzz
    // folder.
    const fs::path root = fs::absolute(__FILE__).parent_path().parent_path().parent_path();
    int checked = 0;
    for (const char* folder : {"fuzz/replay_seeds", "fuzz/replay_regressions"}) {
        ASSERT_TRUE(fs::is_directory(root / folder)) << root / folder;
        for (const auto& entry : fs::directory_iterator(root / folder)) {
            const std::string name = entry.path().filename().string();
            if (!entry.is_regular_file() || name.starts_with("README")) {
                continue;
            }
            EXPECT_EQ(fuzzing::checkReplayInput(readBytes(entry.path())), "") << entry.path();
            ++checked;
        }
    }
    // Folders holding nothing but a README would otherwise let the test pass without checking an
    // input.
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace rt
