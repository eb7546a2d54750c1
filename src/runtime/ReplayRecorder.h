// Writes a replay (format in Replay.h) one frame at a time while the run goes on.
//
// The header is written and flushed when the recorder opens, so even a run that dies in its
// first frame leaves a file that reads. add() formats on the stack and allocates nothing; a file
// the recorder opens itself takes each frame's line as it is written, so a crash loses no frame
// and the file's length tells a watching script how far the run is. finish() (or the
// destructor) flushes and closes.
//
// A file that cannot be opened or written logs one line; the run goes on unrecorded.
#pragma once

#include "runtime/Replay.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace rt {

class ReplayRecorder {
public:
    // Creates (or truncates) `path`.
    ReplayRecorder(const std::filesystem::path& path, const ReplayHeader& header);
    // Writes into a stream the caller owns; finish() flushes it but leaves it open.
    ReplayRecorder(std::FILE* out, std::string name, const ReplayHeader& header);
    ~ReplayRecorder();
    ReplayRecorder(const ReplayRecorder&) = delete;
    ReplayRecorder& operator=(const ReplayRecorder&) = delete;

    // False once opening or a write failed.
    bool ok() const { return out_ != nullptr && !failed_; }
    void add(const ReplayFrame& frame);
    // False if anything was lost; safe to call more than once.
    bool finish();
    long frames() const { return frames_; }

private:
    void writeHeader(const ReplayHeader& header);
    void fail(const char* what);

    std::FILE* out_ = nullptr;
    bool owned_ = false;
    bool failed_ = false;
    std::string name_;
    long frames_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

} // namespace rt
