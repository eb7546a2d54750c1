// The command line: what each option holds, read strictly. A number is the whole word in decimal
// and in its option's range, a file is never empty, and anything else is one message naming the
// option and the word, so the game never runs on a value it misread.
#pragma once

#include "runtime/ScreenFit.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool software = false;
    bool reportFirstFrame = false;
    bool reportFrames = false;
    bool showcase = false;
    bool printBoard = false;
    bool log = false;                  // the log on standard error as well as in its file
    long frames = -1;                  // -1: the backend's own
    int level = 0;                     // 0: the whole game, from the start-up scene
    bool daily = false;                // straight into today's board
    std::optional<std::int32_t> today; // the day the daily board is dealt for (tests)
    std::optional<std::uint64_t> seed; // none: from the system's entropy
    rt::PixelSize size;                // 0 x 0: the backend's own
    std::filesystem::path prefs;
    std::string assets;
    std::string screenshot;
    std::filesystem::path record;
    std::filesystem::path replay;
    // Progress carried between devices: write it to a file, or bring it in from one or a code.
    std::filesystem::path exportFile;
    std::filesystem::path importFile;
    std::string importCode;
    bool yes = false; // --import without asking
};

// Highest --level: the most a map tile draws.
inline constexpr int kMaxLevelOption = 999;

// Empty when `argv` is a command line the game runs; else the one line that says what is wrong.
std::string parseCommandLine(int argc, char** argv, Options& options);

// The usage text, ending in a newline.
const char* usageText();
