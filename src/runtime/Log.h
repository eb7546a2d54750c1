// The log: plain text lines without levels.
//
// Lines go to standard error as they are written. Tests (and the headless runner) can capture
// them: while a LogCapture is alive every line is also kept in it, in order.
// Main thread only, like everything else in the runtime (the ad layer hands its events over
// to the main thread before it logs).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

void log(std::string_view line);

// Silences standard error output while true (benchmarks, fuzzing); capture still works.
void setLogEcho(bool echo);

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
