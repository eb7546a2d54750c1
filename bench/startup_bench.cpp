// Start-up time and peak memory of the game's window against a bare SDL2 program, measured in
// the same run on the same display, in pairs: each run of the game has a run of the bare
// program beside it, the two in turn first (what runs first pays for cold caches), and the
// figure is the median of the pairs' ratios, with their spread. A pair sees the machine as it is
// at that moment; a ratio of medians would mix moments.
//   startup_bench GAME BARE [RUNS] [-- GAME ARGS...]
//                       (needs a display: scripts/desktop-bench and scripts/bench start Xvfb)
// The game runs with GAME ARGS (default: the showcase for 60 frames) and its own throwaway store,
// in a scratch folder that goes with everything the game wrote there (its backup, its logs).
// The last line, "figures: ...", is for scripts to read.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

long long monotonicNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

struct Run {
    double startupMs = 0.0;
    double peakMiB = 0.0;
};

// Starts the program with its output on a pipe, reads its first-frame time, waits for it.
bool measure(const std::vector<std::string>& argv, Run& run) {
    int out[2];
    if (pipe(out) != 0) {
        return false;
    }
    const long long start = monotonicNanoseconds();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<char*> args;
        for (const auto& a : argv) {
            args.push_back(const_cast<char*>(a.c_str()));
        }
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const auto at = text.find("first-frame ");
    if (at == std::string::npos || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "startup_bench: %s did not present a frame (status %d)\n",
                     argv[0].c_str(), status);
        return false;
    }
    const long long firstFrame = std::atoll(text.c_str() + at + 12);
    run.startupMs = static_cast<double>(firstFrame - start) / 1e6;
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return true;
}

// A folder of its own under the temporary folder, removed whole when the bench ends.
class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orchard-startup-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench GAME BARE [RUNS] [-- GAME ARGS...]\n");
        return 2;
    }
    if (!std::getenv("DISPLAY")) {
        std::printf("startup_bench: skipped, no display\n");
        return 0;
    }
    const int runs = argc > 3 && std::string(argv[3]) != "--" ? std::max(1, std::atoi(argv[3])) : 7;
    const ScratchFolder scratch;
    if (scratch.path().empty()) {
        std::perror("startup_bench: no scratch folder");
        return 1;
    }
    const std::string prefs = scratch.path() + "/prefs.json";
    std::vector<std::string> game{argv[1]};
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--") {
            game.insert(game.end(), argv + i + 1, argv + argc);
            break;
        }
    }
    if (game.size() == 1) {
        // Sixty frames, so that peak memory covers a running scene, not only start-up.
        game.insert(game.end(), {"--showcase", "--frames", "60"});
    }
    game.insert(game.end(), {"--report-first-frame", "--prefs", prefs});
    const std::vector<std::string> bare{argv[2], "60"};
    std::vector<double> gameMs, bareMs, gameMiB, bareMiB, ratios;
    for (int i = 0; i < runs; ++i) {
        Run g, b;
        const bool bareFirst = i % 2 == 0;
        if (!measure(bareFirst ? bare : game, bareFirst ? b : g) ||
            !measure(bareFirst ? game : bare, bareFirst ? g : b)) {
            return 1;
        }
        bareMs.push_back(b.startupMs);
        gameMs.push_back(g.startupMs);
        bareMiB.push_back(b.peakMiB);
        gameMiB.push_back(g.peakMiB);
        ratios.push_back(g.startupMs / b.startupMs);
    }
    const double gm = median(gameMs), bm = median(bareMs), gr = median(gameMiB),
                 br = median(bareMiB), r = median(ratios);
    const auto [lowest, highest] = std::minmax_element(ratios.begin(), ratios.end());
    std::printf("start to first presented frame: game %.1f ms, bare SDL2 window %.1f ms (medians); "
                "pair ratios median %.2f, %.2f to %.2f over %d pairs\n",
                gm, bm, r, *lowest, *highest, runs);
    std::printf("peak resident memory: game %.1f MiB, bare SDL2 window %.1f MiB, ratio %.2f\n", gr,
                br, gr / br);
    std::printf("figures: game_ms=%.1f bare_ms=%.1f ratio=%.2f ratio_low=%.2f ratio_high=%.2f "
                "game_mib=%.1f bare_mib=%.1f\n",
                gm, bm, r, *lowest, *highest, gr, br);
    return 0;
}
