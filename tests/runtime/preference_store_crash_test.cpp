// Kills a process that keeps saving preferences, over and over, at random moments, and checks
// that every time the file loads as the last acknowledged save or the one in progress.
#include "TempDir.h"
#include "runtime/FileIo.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <poll.h>
#include <random>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace rt {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A temporary folder named for this suite.
struct TempDir : testing_support::TempDir {
    TempDir() : testing_support::TempDir("prefs-crash") {}
};

// 50 to 150 KB, all of it derived from the counter, so a torn file cannot pass for a whole one.
std::string payloadFor(std::int32_t counter) {
    std::uint32_t state = static_cast<std::uint32_t>(counter) * 2654435761u + 1;
    std::string payload(50 * 1024 + static_cast<size_t>(counter) * 7919 % (100 * 1024), ' ');
    for (char& c : payload) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>('a' + state % 26);
    }
    return payload;
}

constexpr std::int32_t kLoaded = -1; // sent once the saving process has loaded the file

// Loads what is on disk, then saves counter + 1, + 2, ... and reports each acknowledged
// counter through `ackFd` right after save() returned true. Never returns.
[[noreturn]] void keepSaving(const std::string& path, FileIo& io, int ackFd) {
    PreferenceStore store(path, io);
    std::int32_t counter = store.getInt("counter");
    if (::write(ackFd, &kLoaded, sizeof kLoaded) != sizeof kLoaded) {
        ::_exit(3);
    }
    for (;;) {
        ++counter;
        store.setInt("counter", counter);
        store.setString("payload", payloadFor(counter));
        if (!store.save() || ::write(ackFd, &counter, sizeof counter) != sizeof counter) {
            ::_exit(3);
        }
    }
}

// Starts the saving processes on request. It is forked while the test process is still small:
// forking the test process itself gets slow once it has touched a lot of memory (under
// AddressSanitizer most of all), and each kill needs a fresh process.
class Launcher {
public:
    Launcher(const std::string& path, FileIo& io) {
        int commands[2];
        int replies[2];
        int acks[2];
        if (::pipe(commands) != 0 || ::pipe(replies) != 0 || ::pipe(acks) != 0) {
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(commands[1]);
            ::close(replies[0]);
            ::close(acks[0]);
            char command;
            while (::read(commands[0], &command, 1) == 1) {
                const pid_t child = ::fork();
                if (child == 0) {
                    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                    ::close(commands[0]);
                    ::close(replies[1]);
                    keepSaving(path, io, acks[1]);
                }
                int status = -1;
                if (::write(replies[1], &child, sizeof child) != sizeof child) {
                    ::_exit(1);
                }
                ::waitpid(child, &status, 0);
                if (::write(replies[1], &status, sizeof status) != sizeof status) {
                    ::_exit(1);
                }
            }
            ::_exit(0);
        }
        ::close(commands[0]);
        ::close(replies[1]);
        ::close(acks[1]);
        commands_ = commands[1];
        replies_ = replies[0];
        acks_ = acks[0];
        ::fcntl(acks_, F_SETFL, O_NONBLOCK);
    }
    ~Launcher() {
        ::close(commands_); // the launcher exits when it sees the end of its commands
        ::close(replies_);
        ::close(acks_);
        if (pid_ > 0) {
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Launcher(const Launcher&) = delete;
    Launcher& operator=(const Launcher&) = delete;

    bool ok() const { return pid_ > 0; }

    pid_t start() {
        pid_t child = -1;
        const char command = 's';
        if (::write(commands_, &command, 1) != 1 ||
            ::read(replies_, &child, sizeof child) != sizeof child) {
            return -1;
        }
        return child;
    }

    // The wait status of the process last started, once it has ended.
    int waitForEnd() {
        int status = -1;
        return ::read(replies_, &status, sizeof status) == sizeof status ? status : -1;
    }

    // The next value the saving process sent, waiting for it up to 10 s.
    std::optional<std::int32_t> nextAck(bool wait) {
        std::int32_t value = 0;
        pollfd poll{acks_, POLLIN, 0};
        if ((!wait || ::poll(&poll, 1, 10'000) == 1) &&
            ::read(acks_, &value, sizeof value) == sizeof value) {
            return value;
        }
        return std::nullopt;
    }

private:
    pid_t pid_ = -1;
    int commands_ = -1;
    int replies_ = -1;
    int acks_ = -1;
};

struct Figures {
    int kills = 0;
    int old = 0;     // loaded the last acknowledged save
    int fresh = 0;   // loaded the save in progress
    int lost = 0;    // loaded something older
    int torn = 0;    // loaded a payload that does not match its counter
    int midSave = 0; // killed with a temporary file on disk

    std::string line(const char* what) const {
        char text[200];
        std::snprintf(text, sizeof text, "%s: kills=%d old=%d new=%d lost=%d torn=%d mid-save=%d",
                      what, kills, old, fresh, lost, torn, midSave);
        return text;
    }
};

struct Timings {
    long load = 0; // microseconds
    long save = 0;
};

// Roughly how long a load and a save of a typical payload take.
Timings measure(FileIo& io) {
    TempDir dir;
    Timings total;
    constexpr int kRounds = 5;
    for (std::int32_t counter = 1; counter <= kRounds; ++counter) {
        const auto start = Clock::now();
        PreferenceStore store(dir.file("p"), io);
        const auto loaded = Clock::now();
        store.setInt("counter", counter);
        store.setString("payload", payloadFor(counter));
        store.save();
        using std::chrono::microseconds;
        total.load += std::chrono::duration_cast<microseconds>(loaded - start).count();
        total.save += std::chrono::duration_cast<microseconds>(Clock::now() - loaded).count();
    }
    return {std::max(100L, total.load / kRounds), std::max(100L, total.save / kRounds)};
}

// Stops early once `enoughBad` kills lost or tore the contents (0: never).
Figures killRepeatedly(FileIo& childIo, int kills, int enoughBad = 0) {
    TempDir dir;
    const std::string path = dir.file("prefs.json");
    setLogEcho(false);
    Launcher launcher(path, childIo);
    if (!launcher.ok()) {
        ADD_FAILURE() << "could not start the launcher";
        return {};
    }
    const Timings timings = measure(childIo);
    std::mt19937 rng(12345);
    Figures figures;
    std::int32_t onDisk = 0;
    for (int k = 0; k < kills; ++k) {
        if (enoughBad > 0 && figures.lost + figures.torn >= enoughBad) {
            break;
        }
        const pid_t child = launcher.start();
        if (child <= 0) {
            ADD_FAILURE() << "could not start a saving process";
            break;
        }
        std::int32_t acked = onDisk;
        // Mostly kills in the middle of the saves, sometimes while the child is still loading.
        long delay = 0;
        if (rng() % 8 == 0) {
            delay = std::uniform_int_distribution<long>(0, timings.load)(rng);
        } else {
            if (launcher.nextAck(true) != kLoaded) {
                ADD_FAILURE() << "the saving process did not load";
                break;
            }
            delay = std::uniform_int_distribution<long>(0, 2 * timings.save)(rng);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay));
        ::kill(child, SIGKILL);
        const int status = launcher.waitForEnd();
        if (!WIFSIGNALED(status)) {
            ADD_FAILURE() << "the saving process stopped by itself, status " << status;
            break;
        }
        while (auto ack = launcher.nextAck(false)) {
            acked = *ack == kLoaded ? acked : *ack;
        }

        ++figures.kills;
        figures.midSave += fs::exists(path + ".tmp");
        LogCapture log;
        PreferenceStore store(path);
        EXPECT_LE(log.lines().size(), 1u);
        onDisk = store.getInt("counter");
        if (store.getString("payload") != (onDisk == 0 ? "" : payloadFor(onDisk))) {
            ++figures.torn;
        } else if (onDisk == acked) {
            ++figures.old;
        } else if (onDisk == acked + 1) {
            ++figures.fresh;
        } else {
            ++figures.lost;
        }
        // Files set aside pile up otherwise; the store itself never deletes them.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().string();
            if (name != path && name != path + ".tmp" && name != path + ".bak") {
                fs::remove(entry.path());
            }
        }
    }
    setLogEcho(true);
    return figures;
}

TEST(PreferenceStoreCrashTest, KilledSavesLoadTheLastAcknowledgedOrTheNext) {
    const Figures figures = killRepeatedly(posixFileIo(), 1000);
    std::printf("%s\n", figures.line("crash test").c_str());
    EXPECT_EQ(figures.kills, 1000);
    EXPECT_EQ(figures.lost, 0);
    EXPECT_EQ(figures.torn, 0);
    // Both outcomes seen: the kills did land on both sides of the renames.
    EXPECT_GT(figures.old, 0);
    EXPECT_GT(figures.fresh, 0);
}

// The store's own file writes, but straight over the main file: no temporary file, no
// renames, no flushing, in 4 KB pieces as a buffered stream would write them.
class InPlaceIo final : public FileIo {
public:
    std::error_code create(const std::string& path, int& fd) override {
        std::string target = path;
        if (target.ends_with(".tmp")) {
            target.resize(target.size() - 4);
        }
        return real_.create(target, fd);
    }
    std::error_code write(int fd, std::string_view data) override {
        for (size_t at = 0; at < data.size(); at += 4096) {
            if (auto error = real_.write(fd, data.substr(at, 4096))) {
                return error;
            }
        }
        return {};
    }
    std::error_code flush(int) override { return {}; }
    std::error_code close(int fd) override { return real_.close(fd); }
    std::error_code rename(const std::string&, const std::string&) override { return {}; }
    std::error_code syncFolder(const std::string&) override { return {}; }
    std::error_code readFile(const std::string& path, std::string& contents,
                             std::size_t limit) override {
        return real_.readFile(path, contents, limit);
    }
    std::error_code remove(const std::string& path) override { return real_.remove(path); }
    bool exists(const std::string& path) override { return real_.exists(path); }
    FileKind kind(const std::string& path) override { return real_.kind(path); }
    std::error_code listFolder(const std::string& folder,
                               std::vector<std::string>& names) override {
        return real_.listFolder(folder, names);
    }

private:
    FileIo& real_ = posixFileIo();
};

TEST(PreferenceStoreCrashTest, HarnessCatchesAWriterThatSavesInPlace) {
    InPlaceIo inPlace;
    // Stops once it has caught a few, which takes some tens of kills.
    const Figures figures = killRepeatedly(inPlace, 500, 3);
    std::printf("%s\n", figures.line("crash test, in-place writer").c_str());
    EXPECT_GE(figures.lost + figures.torn, 3);
}

} // namespace
} // namespace rt
