// The log: plain text lines without levels.
//
// Lines go to the log file when one is open (LogFile.h) and to standard error while the echo is
// on (the default, so tests and tools see them; the game turns it off unless asked with --log).
// Tests (and the headless runner) can capture them: while a LogCapture is alive every line is
// also kept in it, in order.
// Main thread only, like everything else in the runtime (the ad layer hands its events over
// to the main thread before it logs).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

void log(std::string_view line);

// A line the player must see even with the echo off (the game runs on without something they
// can fix): logged, and always on standard error.
void tell(std::string_view line);

// Silences standard error output while false (benchmarks, fuzzing, a game not asked for --log);
// capture and the log file still work.
void setLogEcho(bool echo);

// Every line is also written to `file` (not owned; null stops it).
void setLogFile(std::FILE* file);

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view text) const;
    int count(std::string_view text) const;
    void clear() { lines_.clear(); }

private:
    friend void log(std::string_view line);
    std::vector<std::string> lines_;
    LogCapture* previous_;
};

} // namespace rt
