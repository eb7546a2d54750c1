// orchard-balance: plays every level many times with bots of several kinds of player and writes
// how often each wins, and with how many stars, as CSV and as a table on the terminal.
//
//   orchard-balance [--levels A-B | --levels N] [--plays N] [--profiles casual,regular,expert]
//                   [--jobs N] [--seed N] [--csv FILE] [--replays DIR] [--fps N] [--quiet]
//
// Defaults: levels 1-90, 100 plays, the three standard profiles, one worker per core, seed 1,
// the CSV to balance.csv, 60 frames a second. A bad option exits with status 2; a run that lost
// plays, or a CSV that could not be written, with 1.
#include "balance/BalanceRun.h"
#include "balance/BotProfile.h"
#include "progress/LevelRecords.h"
#include "runtime/Log.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace {

// Accepts the text only if all of it is one number within min..max. from_chars stops at the first
// character that does not fit, so comparing its end with the text's end refuses "12x"; an empty
// text or an overflow sets ec. out is written only on success, so a refused value leaves the
// default in place.
template <typename T>
bool wholeNumber(std::string_view text, T& out, T min, T max) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || value < min || value > max) {
        return false;
    }
    out = value;
    return true;
}

struct Options {
    balance::RunPlan plan;
    std::string csv = "balance.csv";
    bool quiet = false;
};

// Empty when fine, else what is wrong.
std::string parse(int argc, char** argv, Options& o) {
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is not known; one worker still gets the run
    // done.
    o.plan.workers = cores > 0 ? static_cast<int>(cores) : 1;
    o.plan.profiles = balance::standardProfiles();
    const std::int32_t maxLevel = LevelRecords::NUMBER_OF_LEVEL_DEFAULT;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--quiet") {
            o.quiet = true;
            continue;
        }
        // Each option below takes a value, so a misspelt option in last place also ends up here,
        // hence the two-way wording.
        if (i + 1 >= argc) {
            return std::string(arg) + " needs a value, or is not an option";
        }
        const std::string_view value = argv[++i];
        if (arg == "--levels") {
            // Without a dash, find gives npos and substr(0, npos) is the whole text, so "7" means
            // levels 7 to 7. "7-" leaves the last number empty, which wholeNumber refuses.
            const auto dash = value.find('-');
            const std::string_view first = value.substr(0, dash);
            const std::string_view last =
                dash == std::string_view::npos ? first : value.substr(dash + 1);
            // The first level is stored before the second call uses it as its lower bound, so
            // "9-3" is refused.
            if (!wholeNumber(first, o.plan.firstLevel, 1, maxLevel) ||
                !wholeNumber(last, o.plan.lastLevel, o.plan.firstLevel, maxLevel)) {
                return "--levels takes N or A-B within 1-" + std::to_string(maxLevel);
            }
        } else if (arg == "--plays") {
            if (!wholeNumber(value, o.plan.plays, 1, 100000)) {
                return "--plays takes a number from 1 to 100000";
            }
        } else if (arg == "--jobs") {
            if (!wholeNumber(value, o.plan.workers, 1, 1024)) {
                return "--jobs takes a number from 1 to 1024";
            }
        } else if (arg == "--seed") {
            // The type is spelled out because the plain 0 is an int and would clash with the
            // seed's type in deduction.
            if (!wholeNumber<std::uint64_t>(value, o.plan.seed, 0, UINT64_MAX)) {
                return "--seed takes a whole number";
            }
        } else if (arg == "--fps") {
            int fps = 60;
            if (!wholeNumber(value, fps, 10, 240)) {
                return "--fps takes a number from 10 to 240";
            }
            // The range check above keeps fps from being zero here; 60 gives a step of about
            // 0.0167 s.
            o.plan.stepSeconds = 1.0 / fps;
        } else if (arg == "--csv") {
            if (value.empty()) {
                return "--csv needs a file name";
            }
            o.csv = value;
        } else if (arg == "--replays") {
            if (value.empty()) {
                return "--replays needs a folder";
            }
            o.plan.replayDir = value;
        } else if (arg == "--profiles") {
            // Named profiles replace the standard ones set at the top instead of adding to them.
            o.plan.profiles.clear();
            std::stringstream names{std::string(value)};
            for (std::string name; std::getline(names, name, ',');) {
                const auto profile = balance::profileNamed(name);
                if (!profile) {
                    return "no profile named '" + name + "' (casual, regular, expert)";
                }
                o.plan.profiles.push_back(*profile);
            }
            if (o.plan.profiles.empty()) {
                return "--profiles needs at least one name";
            }
        } else {
            return "unknown option " + std::string(arg);
        }
    }
    return {};
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (const std::string problem = parse(argc, argv, o); !problem.empty()) {
        std::cerr << "orchard-balance: " << problem << "\n";
        return 2;
    }
    rt::setLogEcho(false);
    const auto start = std::chrono::steady_clock::now();
    // The line is redrawn in place only on a terminal; in a file the carriage returns would pile
    // up.
    const bool drawProgress = !o.quiet && ::isatty(STDERR_FILENO);
    const auto seconds = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    // No percentage equals -1, so the first report is not taken for a repeat.
    int lastShown = -1;
    const auto progress = [&](balance::Progress p) {
        // One line, redrawn at each whole percent; a log gets a line every tenth.
        const int percent = p.total > 0 ? 100 * p.done / p.total : 100;
        if (o.quiet || percent == lastShown || (!drawProgress && percent % 10 != 0)) {
            return;
        }
        lastShown = percent;
        const double elapsed = seconds();
        // Assumes the remaining plays go at the average pace so far: 50 of 200 done in 20 s gives
        // 20 * 150 / 50 = 60 s. Before the first play is done there is no pace, so it shows 0.
        const double left = p.done > 0 ? elapsed * (p.total - p.done) / p.done : 0.0;
        // The trailing blanks wipe what a longer previous line leaves behind when the new one is
        // drawn over it.
        std::fprintf(stderr, "%splays %d/%d  %3d%%  %.0f s, about %.0f s to go%s",
                     drawProgress ? "\r" : "", p.done, p.total, percent, elapsed, left,
                     drawProgress ? "   " : "\n");
    };
    const balance::BalanceTable table = balance::runBalance(o.plan, progress);
    if (drawProgress) {
        std::fprintf(stderr, "\n");
    }
    // Tested before the CSV is opened, because opening truncates it: a run without rows leaves an
    // earlier file as it was.
    if (table.rows().empty()) {
        std::cerr << "orchard-balance: the run did not complete\n";
        return 1;
    }
    std::ofstream csv(o.csv, std::ios::trunc);
    table.writeCsv(csv);
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end, as well as a file that did not open.
    csv.close();
    if (!csv) {
        std::cerr << "orchard-balance: could not write " << o.csv << "\n";
        return 1;
    }
    if (!o.quiet) {
        table.writeSummary(std::cout);
    }
    // Both end levels count, hence the + 1: levels 1-90 with 100 plays and 3 profiles make 90 *
    // 100 * 3 = 27000.
    const int plays = (o.plan.lastLevel - o.plan.firstLevel + 1) * o.plan.plays *
                      static_cast<int>(o.plan.profiles.size());
    std::printf("balance: %d plays on %d workers in %.1f s; wrote %s\n", plays,
                std::min(o.plan.workers, plays), seconds(), o.csv.c_str());
    return 0;
}
