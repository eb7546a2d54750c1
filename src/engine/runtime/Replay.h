// Replays: everything one run fed to the engine, frame by frame, so that the run can be played
// again exactly — as a test fixture, a bug report or a benchmark.
//
// A run is decided by its seed, what the game read from the store when it began, the screen
// size, and per frame the FrameInput, the screen size and whether the game went to the
// background just before it. A replay holds exactly that; a backend plays it by feeding each
// frame as recorded (going to the background first, then the screen size, then
// Engine::frame). Nothing of the game is known here: `level` and `firstTimeFlag` are numbers the
// game asked to keep.
//
// The file is text, one line per frame, so that a person can read and diff it:
//
//   OrchardReplay 1
//   seed 7
//   level 1
//   FT 0
//   screen 648 1152
//   0.016666666666666666 - 0 0
//   0.016712 DH 324 576.5
//   0.0168 H 331 590
//   0.0166 U 331 590 screen 720 1280
//
// The header lines come in this order. A frame line is: the frame's seconds, its flags, the
// pointer position (pixels, bottom-left origin), and "screen W H" only when the screen size
// differs from the frame before (the header's for the first frame). Flags are letters in the
// order D (pointer went down), U (went up), H (held), B (back key went down), G (went to the
// background before this frame), or "-" for none. Numbers are written as the shortest text that
// reads back to the same value, so durations and positions come back bit for bit.
//
// A file of more than kReplayMaxBytes or kReplayMaxFrames frames is rejected the same way, and so
// is anything but a regular file.
//
// A recording cut short (the game crashed) ends in a partial line: the reader drops it with a log
// line and keeps the whole frames before it. Any other fault — no header, another version, a line
// that does not parse — rejects the file with one log line naming the file and line.
#pragma once

#include "runtime/Input.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace rt {

inline constexpr int kReplayVersion = 1;
// The frame flags in the order a line writes them.
inline constexpr std::string_view kReplayFlagLetters = "DUHBG";

struct ReplayHeader {
    std::uint64_t seed = 0;
    std::int32_t level = 0;
    // The game's first-time (tutorial) switch as the run started.
    std::int32_t firstTimeFlag = 0;
    int screenWidth = 720;
    int screenHeight = 1280;

    friend bool operator==(const ReplayHeader&, const ReplayHeader&) = default;
};

struct ReplayFrame {
    FrameInput input;
    // Every frame carries its size in memory; the file writes only the changes.
    int screenWidth = 720;
    int screenHeight = 1280;
    bool wentToBackground = false;

    friend bool operator==(const ReplayFrame&, const ReplayFrame&) = default;
};

struct Replay {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
};

// `name` is how log lines call the file. Never throws on bad bytes and never crashes on them.
std::optional<Replay> parseReplay(std::string_view text, std::string_view name);
std::optional<Replay> readReplay(const std::filesystem::path& path);

// The largest screen side a replay may ask for, as --size allows: a screen of 32768 pixels made
// SDL's software renderer take gigabytes and fail inside.
inline constexpr int kReplayMaxScreenSide = 16384;
// No real run comes near these (a level lasts a few minutes; a million frames at 60 per second
// is over four and a half hours): a file past them is rejected before it fills the memory.
inline constexpr std::size_t kReplayMaxBytes = std::size_t{64} << 20;
inline constexpr std::size_t kReplayMaxFrames = 1'000'000;

} // namespace rt
