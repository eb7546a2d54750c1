// The log file: each run's log lines in log.txt of a folder (the save folder, or the folder of the
// store named with --prefs), with the runs before it kept as log.1.txt (the last) to log.3.txt.
//
// Only files that begin with the log's own first line are ever moved or overwritten: a log.txt
// the game did not write is left exactly as it is, and this run keeps no log file then. When an
// older log cannot move along (a file the game did not write holds the name it would move to),
// this run's log is added after the last run's in log.txt instead of replacing it.
// Open it once at start-up, before the first frame; lines are written whole as they come.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace rt {

class LogFile {
public:
    // How many runs before this one keep their log.
    static constexpr int kKeptRuns = 3;
    // The first line of every log the game writes, followed by `heading`.
    static constexpr std::string_view kFirstLine = "orchard-chain log";
    // A log.txt kept that way grows only to this size; past it, it starts afresh.
    static constexpr std::uintmax_t kMostKeptBytes = std::uintmax_t{4} << 20;

    // Opens `folder`/log.txt after moving the older logs along, and sends every log line there.
    // `heading` (the version, say) completes the file's first line.
    LogFile(const std::filesystem::path& folder, std::string_view heading);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    bool ok() const { return file_ != nullptr; }
    // Empty when open; else why not, in one line.
    const std::string& problem() const { return problem_; }
    const std::filesystem::path& path() const { return path_; }

    // The name of the log `runsAgo` runs before this one (0: this run's).
    static std::filesystem::path name(const std::filesystem::path& folder, int runsAgo);

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    std::string problem_;
};

} // namespace rt
