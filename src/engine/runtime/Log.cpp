/*
 * Sends each line to standard error, a file and the newest live capture, as the shared variables
 * below direct.
 */
#include "runtime/Log.h"

#include <cstdio>

namespace rt {

namespace {
LogCapture* g_capture = nullptr;
bool g_echo = true;
std::FILE* g_file = nullptr;

void writeLine(std::FILE* to, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), to);
    std::fputc('\n', to);
}
} // namespace

void log(std::string_view line) {
    if (g_echo) {
        writeLine(stderr, line);
    }
    if (g_file) {
        writeLine(g_file, line);
    }
    if (g_capture) {
        g_capture->lines_.emplace_back(line);
    }
}

// With the echo on, log() already reaches standard error; writing here only when it is off shows
// the line once.
void tell(std::string_view line) {
    if (!g_echo) {
        writeLine(stderr, line);
    }
    log(line);
}

void setLogEcho(bool echo) {
    g_echo = echo;
}

void setLogFile(std::FILE* file) {
    g_file = file;
}

// Captures nest: only the newest receives lines, so destroy them in reverse order of creation.
LogCapture::LogCapture() : previous_(g_capture) {
    g_capture = this;
}

LogCapture::~LogCapture() {
    g_capture = previous_;
}

bool LogCapture::contains(std::string_view text) const {
    return count(text) > 0;
}

// Counts matching lines, so a line holding the text twice adds one.
int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& line : lines_) {
        if (line.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

} // namespace rt
