/*
 * Spreads the plays of a balance run over forked processes and joins their results. Parent and
 * workers hold the same job list, so a job is known on both sides by its index alone. A worker
 * plays its share and sends the index with each result; the parent polls the pipes, files results
 * by index, reaps the workers and only then fills the table. A run with a missing play or a failed
 * worker gives an empty table, not a partial one.
 */
#include "balance/BalanceRun.h"

#include "balance/BotPlay.h"
#include "runtime/Log.h"
#include "runtime/ScratchFolder.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace balance {

namespace {

// One play to make. `profile` is an index into the plan's profiles, and the job's own place in the
// list is its identity on the pipe.
struct Job {
    std::int32_t level;
    int profile;
    int play;
};

// One step of the SplitMix64 generator. Unsigned arithmetic wraps, and different inputs always
// give different outputs, so neighbouring inputs such as play 0 and play 1 end up with seeds that
// look unrelated.
std::uint64_t splitMix(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// Level varies slowest and play fastest. With levels 1 to 2, two profiles and 3 plays there are 12
// jobs, and job 7 is level 2, profile 0, play 1. A reversed level range, no profiles or no plays
// gives an empty list.
std::vector<Job> jobsOf(const RunPlan& plan) {
    std::vector<Job> jobs;
    for (std::int32_t level = plan.firstLevel; level <= plan.lastLevel; ++level) {
        for (int p = 0; p < static_cast<int>(plan.profiles.size()); ++p) {
            for (int n = 0; n < plan.plays; ++n) {
                jobs.push_back({level, p, n});
            }
        }
    }
    return jobs;
}

// One finished play as the worker writes it.
std::string resultLine(std::size_t job, const PlayResult& r) {
    // The field order must match parseResult. Seconds travel with three decimals, so the table
    // sees the rounded value.
    char line[160];
    std::snprintf(line, sizeof line, "%zu %d %d %d %d %.3f %d %d %d\n", job, r.won, r.stars,
                  r.score, r.target, r.seconds, r.chains, r.slips, r.finished);
    return line;
}

// The two flags are read as integers and turned into bools afterwards. A line with fewer than nine
// readable fields is rejected whole.
std::optional<std::pair<std::size_t, PlayResult>> parseResult(const std::string& line) {
    std::size_t job = 0;
    int won = 0;
    int finished = 0;
    PlayResult r;
    if (std::sscanf(line.c_str(), "%zu %d %d %d %d %lf %d %d %d", &job, &won, &r.stars, &r.score,
                    &r.target, &r.seconds, &r.chains, &r.slips, &finished) != 9) {
        return std::nullopt;
    }
    r.won = won != 0;
    r.finished = finished != 0;
    return std::pair{job, r};
}

// A write to a pipe may take only part of the text or be interrupted by a signal, so it loops
// until all is sent. False means the pipe can no longer be written.
bool writeAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The body of a child process. It leaves through _exit, so the exit handlers and stdio buffers
// copied from the parent are not run or flushed a second time.
[[noreturn]] void runWorker(const RunPlan& plan, const std::vector<Job>& jobs, int worker,
                            const std::filesystem::path& scratch, int out) {
    rt::setLogEcho(false);
    std::error_code ignored;
    std::filesystem::create_directories(scratch, ignored);
    // Worker w takes jobs w, w + workers, w + 2 * workers and so on: with 4 workers, worker 1
    // plays jobs 1, 5 and 9. This shares out slow and fast levels without any talk between
    // workers.
    for (std::size_t i = static_cast<std::size_t>(worker); i < jobs.size();
         i += static_cast<std::size_t>(plan.workers)) {
        const Job& job = jobs[i];
        const BotProfile& profile = plan.profiles[static_cast<std::size_t>(job.profile)];
        PlayRequest request{.level = job.level,
                            .profile = profile,
                            .dealSeed = dealSeed(plan.seed, job.level, job.play),
                            .scratch = scratch,
                            .replayFile = {},
                            .stepSeconds = plan.stepSeconds};
        // Set after the initializer because it is derived from the deal seed just stored there.
        request.botSeed = botSeed(request.dealSeed, job.profile);
        if (!plan.replayDir.empty()) {
            // Level, profile name and play number make the name, for example
            // level3-casual-0.replay, so profiles in one plan need different names to keep their
            // replays apart.
            request.replayFile =
                plan.replayDir / ("level" + std::to_string(job.level) + "-" + profile.name + "-" +
                                  std::to_string(job.play) + ".replay");
        }
        if (!writeAll(out, resultLine(i, playLevel(request)))) {
            ::_exit(1);
        }
    }
    ::close(out);
    ::_exit(0);
}

} // namespace

// The level sits in the upper 32 bits and the play number is added after a first mixing, so the
// two do not simply add up to the same seed for different pairs. The profile is left out on
// purpose: all profiles meet the same deals.
std::uint64_t dealSeed(std::uint64_t runSeed, std::int32_t level, int play) {
    return splitMix(splitMix(runSeed ^ (std::uint64_t(level) << 32)) + std::uint64_t(play));
}

// The index is raised by one so that profile 0 also gets an offset. The seed follows the profile's
// place in the plan, so reordering the profiles changes their choices.
std::uint64_t botSeed(std::uint64_t deal, int profileIndex) {
    return splitMix(deal + 0x632be59bd9b4e019ULL * std::uint64_t(profileIndex + 1));
}

BalanceTable runBalance(const RunPlan& plan, const std::function<void(Progress)>& onProgress) {
    BalanceTable table;
    const std::vector<Job> jobs = jobsOf(plan);
    rt::ScratchFolder scratch("orchard-balance");
    if (!scratch.ok() || jobs.empty()) {
        rt::log("balance: nothing to play, or no scratch folder");
        return table;
    }
    if (!plan.replayDir.empty()) {
        std::error_code ignored;
        std::filesystem::create_directories(plan.replayDir, ignored);
    }
    // Output still waiting in stdio buffers would be copied into each child by fork.
    std::fflush(nullptr);

    // The parent's view of one child: `fd` is the read end, -1 once it is closed, and `pending`
    // holds received bytes that do not yet make a whole line.
    struct Worker {
        pid_t pid = -1;
        int fd = -1;
        std::string pending;
    };
    std::vector<Worker> workers;
    // At least one worker and no more than there are jobs: 8 workers for 3 jobs become 3.
    const int count = std::max(1, std::min<int>(plan.workers, static_cast<int>(jobs.size())));
    RunPlan shared = plan;
    // The workers stride by this number, so it must equal the number of processes. A plan with 0
    // workers would otherwise give a stride of 0 that never advances.
    shared.workers = count;
    for (int w = 0; w < count; ++w) {
        // The parent closes its copy of the write end straight after the fork. That leaves the
        // worker as the only writer, so its exit reaches the parent as end of file.
        int fds[2];
        if (::pipe(fds) != 0) {
            rt::log("balance: no pipe for a worker");
            break;
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            // The child inherits the read ends of the workers started before it and has no use for
            // them.
            for (const Worker& other : workers) {
                ::close(other.fd);
            }
            runWorker(shared, jobs, w, scratch.path() / ("worker" + std::to_string(w)), fds[1]);
        }
        ::close(fds[1]);
        if (pid < 0) {
            ::close(fds[0]);
            rt::log("balance: a worker could not be started");
            break;
        }
        workers.push_back({pid, fds[0], {}});
    }
    // Each worker owns a fixed share of the jobs, so a run short of one worker could never be
    // complete. Those already started are stopped, closed and reaped.
    if (static_cast<int>(workers.size()) != count) {
        for (Worker& w : workers) {
            ::kill(w.pid, SIGTERM);
            ::close(w.fd);
            ::waitpid(w.pid, nullptr, 0);
        }
        return table;
    }

    std::vector<std::optional<PlayResult>> results(jobs.size());
    Progress progress{0, static_cast<int>(jobs.size())};
    if (onProgress) {
        onProgress(progress);
    }
    int open = count;
    while (open > 0) {
        // Built anew each round so that closed pipes drop out. An interrupted poll leaves every
        // revents at 0, and the loop below then reads nothing.
        std::vector<pollfd> fds;
        for (const Worker& w : workers) {
            if (w.fd >= 0) {
                fds.push_back({w.fd, POLLIN, 0});
            }
        }
        if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) {
            break;
        }
        for (Worker& w : workers) {
            if (w.fd < 0) {
                continue;
            }
            char buffer[4096];
            const auto f =
                std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == w.fd; });
            // Any event counts, not just readable data: a hang-up must also lead to a read, which
            // returns 0 and closes the pipe.
            if (f == fds.end() || f->revents == 0) {
                continue;
            }
            const ssize_t n = ::read(w.fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            // End of file and a read error both end this worker's stream; plays lost that way show
            // up in the count after the loop.
            if (n <= 0) {
                ::close(w.fd);
                w.fd = -1;
                --open;
                continue;
            }
            w.pending.append(buffer, static_cast<std::size_t>(n));
            // A read can stop in the middle of a line or bring several. Whole lines are taken off
            // the front, and a tail such as "12 1 3" waits for the next read.
            for (std::size_t nl; (nl = w.pending.find('\n')) != std::string::npos;) {
                const auto parsed = parseResult(w.pending.substr(0, nl));
                w.pending.erase(0, nl + 1);
                // Malformed lines, indexes out of range and repeats are dropped, so `done` counts
                // distinct jobs and cannot pass the total.
                if (parsed && parsed->first < results.size() && !results[parsed->first]) {
                    results[parsed->first] = parsed->second;
                    ++progress.done;
                    if (onProgress) {
                        onProgress(progress);
                    }
                }
            }
        }
    }
    bool allExited = true;
    for (const Worker& w : workers) {
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        // The wait stands outside the && chain, so every worker is reaped even after one has
        // failed.
        allExited = allExited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // Past this check each slot of `results` is filled, which the dereference below relies on.
    if (!allExited || progress.done != progress.total) {
        rt::log("balance: a worker failed; " + std::to_string(progress.total - progress.done) +
                " plays are missing");
        return BalanceTable{};
    }
    // In the plan's order, whichever worker finished first.
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        table.add(jobs[i].level, plan.profiles[static_cast<std::size_t>(jobs[i].profile)].name,
                  *results[i]);
    }
    return table;
}

} // namespace balance
