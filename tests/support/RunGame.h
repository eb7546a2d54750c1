// Runs the real game program headless, as a user would, with its temporary and data folders
// inside a test's scratch folder; answers its exit status and what it wrote on each stream.
#pragma once

#include "TempDir.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace testing_support {

struct Ran {
    int status = -1; // the exit status, or -1 when killed
    std::string out;
    std::string err;
};

struct RunOptions {
    bool log = true;      // pass --log, so that the log lines are in `err`
    bool headless = true; // else a window on SDL's dummy video driver
    std::string audioDriver = "dummy";
    // A limit on the size of every file the game writes (RLIMIT_FSIZE), when not 0.
    rlim_t fileSizeLimit = 0;
    // A run still going after this many seconds is killed (status -1): a hang fails its test
    // instead of the whole suite's time.
    int deadlineSeconds = 300;
    // What the program reads on standard input (none: it inherits the test's).
    std::optional<std::string> input = std::nullopt;
};

inline std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline Ran runGame(const TempDir& scratch, std::vector<std::string> args,
                   const RunOptions& options = {}) {
    if (options.log) {
        args.insert(args.begin(), "--log");
    }
    if (options.headless) {
        args.insert(args.begin(), "--headless");
    }
    args.insert(args.begin(), ORCHARD_BINARY_DIR "/orchard-chain");
    std::vector<char*> argv;
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = {
        "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=" + options.audioDriver,
        "TMPDIR=" + scratch.path(), "XDG_DATA_HOME=" + scratch.file("data")};
    for (char** e = environ; *e; ++e) {
        const std::string_view v = *e;
        if (v.starts_with("ASAN_OPTIONS=") || v.starts_with("UBSAN_OPTIONS=") ||
            v.starts_with("PATH=")) {
            env.emplace_back(v);
        }
    }
    std::vector<char*> envp;
    for (std::string& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    const std::string outFile = scratch.file("stdout.txt");
    const std::string errFile = scratch.file("stderr.txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const std::string inFile = scratch.file("stdin.txt");
    if (options.input) {
        std::ofstream(inFile, std::ios::binary) << *options.input;
        posix_spawn_file_actions_addopen(&actions, 0, inFile.c_str(), O_RDONLY, 0);
    }
    pid_t pid = 0;
    Ran ran;
    // The child takes the limit it is started with; this process's own is put back at once.
    rlimit before{};
    ::getrlimit(RLIMIT_FSIZE, &before);
    if (options.fileSizeLimit != 0) {
        rlimit limited = before;
        limited.rlim_cur = options.fileSizeLimit;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    ::setrlimit(RLIMIT_FSIZE, &before);
    if (spawned == 0) {
        int wstatus = 0;
        const auto end =
            std::chrono::steady_clock::now() + std::chrono::seconds(options.deadlineSeconds);
        while (::waitpid(pid, &wstatus, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > end) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &wstatus, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ran.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    ran.out = readAll(outFile);
    ran.err = readAll(errFile);
    std::filesystem::remove(outFile);
    std::filesystem::remove(errFile);
    return ran;
}

} // namespace testing_support
