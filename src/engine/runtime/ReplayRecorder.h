// Writes a replay (format in Replay.h) one frame at a time while the run goes on.
//
// A replay written to a path goes to a temporary file beside it (WholeFile.h) and takes the
// path's name only when finish() has written and flushed all of it: a full disk leaves no
// partial replay there. The header is written and flushed when the recorder opens, so even a run
// that dies in its first frame leaves a replay that reads, under the temporary name. add()
// formats on the stack and allocates nothing, and flushes each frame's line as it is written: a
// crash loses no frame, and the temporary file's length tells a watching script how far the run
// is. finish() (or the destructor) completes the file.
//
// A file that cannot be opened or written logs one line; the run goes on unrecorded, and
// finish() answers false.
#pragma once

#include "runtime/Replay.h"
#include "runtime/WholeFile.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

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
    bool ok() const { return (file_ || out_ != nullptr) && !failed_; }
    void add(const ReplayFrame& frame);
    // False if anything was lost; safe to call more than once.
    bool finish();
    long frames() const { return frames_; }

private:
    void writeHeader(const ReplayHeader& header);
    bool put(std::string_view bytes);
    bool flush();
    void fail(const char* what);

    std::optional<WholeFileWriter> file_; // when writing to a path
    std::FILE* out_ = nullptr;            // when writing into the caller's stream
    bool failed_ = false;
    std::string name_;
    long frames_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
};

} // namespace rt
