/*
 * Turns argv into an Options in two passes, the first looking only for help and version, the
 * second reading everything, and then checks which options may stand together. The helpers answer
 * with an error line, or an empty string when all is well, and parseCommandLine hands back the
 * first such line it gets. Both passes ask takesValue whether a word uses up the next one, so they
 * agree on what is an option and what is a value. Fields are written as words are read, so after
 * an error the Options may be partly filled.
 */
#include "CommandLine.h"

#include "daily/CalendarDate.h"
#include "runtime/Replay.h"
#include "runtime/StrictNumber.h"

#include <limits>
#include <string_view>

namespace {

// "WxH", each side a whole number of pixels from 1 to 16384.
bool parseSize(std::string_view text, rt::PixelSize& size) {
    // A run's screen size goes into its replay header, so a side is held to the replay's own
    // limit.
    constexpr int kLargest = rt::kReplayMaxScreenSide;
    const std::size_t x = text.find('x');
    // The npos test has to come first: npos + 1 wraps to 0, so without it "800" would be read
    // whole for both sides and pass as 800x800. With "1x2x3" the split is at the first x, and
    // "2x3" is then refused as a height.
    return x != std::string_view::npos &&
           rt::parseWholeNumber(text.substr(0, x), 1, kLargest, size.w) &&
           rt::parseWholeNumber(text.substr(x + 1), 1, kLargest, size.h);
}

// For --level 0 this gives "orchard-chain: --level takes a level number from 1 to 999, not '0'".
std::string bad(std::string_view option, std::string_view takes, std::string_view value) {
    return "orchard-chain: " + std::string(option) + " takes " + std::string(takes) + ", not '" +
           std::string(value) + "'";
}

// Empty when `value` suits `option`.
std::string takeValue(std::string_view option, std::string_view value, Options& o) {
    // The headless runner counts frames in an int.
    constexpr long kMostFrames = std::numeric_limits<int>::max();
    // 0 is a valid count, and a negative one cannot be typed, so the default -1 still means that
    // no --frames was given.
    if (option == "--frames") {
        return rt::parseWholeNumber(value, 0L, kMostFrames, o.frames)
                   ? ""
                   : bad(option, "a whole number of frames from 0 to 2147483647", value);
    }
    // The range starts at 1 because 0 in o.level stands for no level. The upper bound is only the
    // option's; launch() later compares the number with the levels the player's store holds.
    if (option == "--level") {
        return rt::parseWholeNumber(value, 1, kMaxLevelOption, o.level)
                   ? ""
                   : bad(option, "a level number from 1 to 999", value);
    }
    if (option == "--seed") {
        // Read into a local first, so that o.seed stays without a value on failure and a typed
        // seed of 0 remains different from no seed.
        std::uint64_t seed = 0;
        if (!rt::parseWholeNumber(value, std::uint64_t{0},
                                  std::numeric_limits<std::uint64_t>::max(), seed)) {
            return bad(option, "a whole number from 0 to 18446744073709551615", value);
        }
        o.seed = seed;
        return "";
    }
    if (option == "--today") {
        o.today = daily::parseDay(value);
        return o.today ? "" : bad(option, "a date YYYY-MM-DD from 1970 to 9999", value);
    }
    if (option == "--size") {
        return parseSize(value, o.size) ? ""
                                        : bad(option, "WxH in pixels (1 to 16384 each)", value);
    }
    // The options below are text, and an empty field means that the option was not given. An empty
    // word, such as a quoted shell variable that is unset, would otherwise be silently ignored.
    if (value.empty()) {
        return "orchard-chain: " + std::string(option) + " takes a name, not an empty word";
    }
    if (option == "--prefs") {
        o.prefs = value;
    } else if (option == "--assets") {
        o.assets = value;
    } else if (option == "--record") {
        o.record = value;
    } else if (option == "--replay") {
        o.replay = value;
    } else if (option == "--export") {
        o.exportFile = value;
    } else if (option == "--import") {
        o.importFile = value;
    } else if (option == "--import-code") {
        o.importCode = value;
    } else {
        // This last branch is --screenshot. An option added to takesValue without a branch of its
        // own above would end up here as a screenshot name.
        o.screenshot = value;
    }
    return {};
}

// Holds the same options as takeValue and must be kept in step with it. The match is on the whole
// word, so "--seed=5" is not "--seed" and is reported as an unknown option.
bool takesValue(std::string_view a) {
    for (std::string_view option :
         {"--frames", "--seed", "--prefs", "--assets", "--screenshot", "--level", "--record",
          "--replay", "--size", "--today", "--export", "--import", "--import-code"}) {
        if (a == option) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string parseCommandLine(int argc, char** argv, Options& o) {
    // Asked for help or the version, that is the answer, whatever else the line holds.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--help" || a == "-h") {
            o.help = true;
            return {};
        }
        if (a == "--version") {
            // No return yet, since a later --help still wins: the scan goes on, and launch() looks
            // at help before version.
            o.version = true;
        } else if (takesValue(a)) {
            ++i; // a value, even one that reads "--help"
        }
    }
    if (o.version) {
        return {};
    }
    // A value option given twice keeps its last value: --level 3 --level 5 plays level 5.
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--showcase") {
            o.showcase = true;
        } else if (a == "--software") {
            o.software = true;
        } else if (a == "--report-first-frame") {
            o.reportFirstFrame = true;
        } else if (a == "--report-frames") {
            o.reportFrames = true;
        } else if (a == "--print-board") {
            o.printBoard = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--daily") {
            o.daily = true;
        } else if (a == "--yes") {
            o.yes = true;
        } else if (takesValue(a)) {
            if (i + 1 >= argc) {
                return "orchard-chain: " + std::string(a) + " needs a value";
            }
            // The next word is the value whatever it looks like, so "--prefs --log" names a file
            // "--log" and does not turn the log on.
            if (std::string problem = takeValue(a, argv[++i], o); !problem.empty()) {
                return problem;
            }
        } else {
            return "orchard-chain: unknown option '" + std::string(a) + "'";
        }
    }
    // Combinations are checked after the loop, so the order of the options does not matter.
    if (o.daily && (o.level != 0 || !o.replay.empty() || !o.record.empty())) {
        return "orchard-chain: --daily takes no --level, --record or --replay";
    }
    // The level is stored in the replay's header, and launch() refuses to play a replay whose
    // level is below 1.
    if (!o.record.empty() && (o.level == 0 || !o.replay.empty())) {
        return "orchard-chain: --record needs --level N and no --replay";
    }
    // Each true counts as 1, so --export with --import makes 2 and is refused. A single transfer
    // is refused beside --replay because launch() then points o.prefs at a throwaway store, not
    // the player's progress.
    const int transfers = !o.exportFile.empty() + !o.importFile.empty() + !o.importCode.empty();
    if (transfers > 1 || (transfers == 1 && !o.replay.empty())) {
        return "orchard-chain: --export, --import and --import-code go one at a time, without "
               "--replay";
    }
    return {};
}

// Goes to standard output for --help and to standard error after a bad command line. The limits in
// it are typed by hand and must be changed along with the code that enforces them.
const char* usageText() {
    return "usage: orchard-chain --help | --version\n"
           "       orchard-chain [--level N] [--headless] [--showcase] [--frames N]\n"
           "                     [--screenshot FILE] [--record FILE] [--replay FILE]\n"
           "                     [--prefs FILE] [--assets DIR] [--seed N] [--software]\n"
           "                     [--report-first-frame] [--report-frames] [--print-board]\n"
           "                     [--size WxH] [--log] [--daily] [--today YYYY-MM-DD]\n"
           "       orchard-chain [--prefs FILE] --export FILE | --import FILE [--yes]\n"
           "                     | --import-code CODE [--yes]\n"
           "  (no option)     the game from its start-up scene: splash, title, map, plays\n"
           "  --level N       straight into a play of level N (1 to the game's last level,\n"
           "                  90), past the title and the map\n"
           "  --daily         straight into today's board, the same for everyone on a date;\n"
           "                  its result's share text is printed on standard output\n"
           "  --today DATE    deal the daily board of DATE (YYYY-MM-DD) instead of the\n"
           "                  local date, and count the streak as if it were that day\n"
           "  --showcase      the runtime showcase scene instead of the game\n"
           "  --record FILE   with --level N: write the run's replay to FILE\n"
           "  --replay FILE   play a recorded run (in the window, or with --headless);\n"
           "                  its seed and level replace --seed and --level, and it plays\n"
           "                  on a throwaway preference file, never the player's\n"
           "  --seed N        deal from seed N; without it every launch deals afresh\n"
           "                  from the system's entropy (the seed is logged)\n"
           "  --prefs FILE    the preference file: one the game wrote, or none yet\n"
           "  --report-frames in a window: print at the end what its frames cost (the median\n"
           "                  and the busiest) and the game's heap allocations per frame\n"
           "  --export FILE   write the progress (every level's stars, best score and\n"
           "                  lock) to FILE and print its code, for another device\n"
           "  --import FILE   bring in progress from an exported FILE: each level keeps the\n"
           "                  better record; prints what would change and asks first\n"
           "  --import-code CODE  the same from a progress code (\"OC1-...\")\n"
           "  --yes           with --import: write without asking\n"
           "  --print-board   print the board, score and state at the start and after\n"
           "                  every settle\n"
           "  --log           the log on standard error too (it is always written to\n"
           "                  log.txt beside the preference file; 3 runs before are kept)\n"
           "  --size WxH      the screen in pixels: headless, the game's screen (no wider\n"
           "                  than 3:4); in a window, its size at opening (wider shapes are\n"
           "                  shown between bars)\n"
           "  Numbers are whole decimal numbers; a bad value exits with status 2.\n"
           "  Recorded and replayed runs end with \"replay: frames=N score=S state=G\".\n"
           "  orchard-chain-headless takes the same options and always runs headless; it\n"
           "  links no SDL library, so it starts faster, and it has no --screenshot.\n";
}
